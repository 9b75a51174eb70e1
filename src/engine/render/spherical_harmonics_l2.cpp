#include "engine/render/spherical_harmonics_l2.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Real SH basis constants and the cosine-lobe convolution (A0 = pi, A1 = 2pi/3, A2 = pi/4),
// divided by pi so that the result is outgoing radiance of a white diffuse surface.
constexpr float kY0 = 0.282095f;
constexpr float kY1 = 0.488603f;
constexpr float kY2a = 1.092548f;
constexpr float kY2b = 0.315392f;
constexpr float kY2c = 0.546274f;
constexpr float kA0 = 1.0f;
constexpr float kA1 = 2.0f / 3.0f;
constexpr float kA2 = 0.25f;

void Basis(const glm::vec3& n, float out[9]) {
    out[0] = kY0;
    out[1] = kY1 * n.y;
    out[2] = kY1 * n.z;
    out[3] = kY1 * n.x;
    out[4] = kY2a * n.x * n.y;
    out[5] = kY2a * n.y * n.z;
    out[6] = kY2b * (3.0f * n.z * n.z - 1.0f);
    out[7] = kY2a * n.x * n.z;
    out[8] = kY2c * (n.x * n.x - n.y * n.y);
}
}  // namespace

void SphericalHarmonicsL2::AddAmbientLight(const glm::vec4& color) {
    // Constant radiance L contributes L * sqrt(4 pi) to the first coefficient (1 / kY0).
    for (int ch = 0; ch < 3; ++ch)
        c[static_cast<size_t>(ch)][0] += color[ch] / kY0;
}

void SphericalHarmonicsL2::AddDirectionalLight(const glm::vec3& direction, const glm::vec4& color,
                                               float intensity) {
    float len = glm::length(direction);
    if (len <= 0.0f) return;
    glm::vec3 d = direction / len;
    float basis[9];
    Basis(d, basis);
    // A delta light of irradiance E reads back as E * (1/4 + 1/2 + 5/16) / pi along its
    // direction; the factor makes that colour x intensity.
    constexpr float kScale = glm::pi<float>() / 1.0625f;
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 0; k < 9; ++k)
            c[static_cast<size_t>(ch)][static_cast<size_t>(k)] += basis[k] * color[ch] * intensity * kScale;
}

glm::vec3 SphericalHarmonicsL2::Evaluate(const glm::vec3& n) const {
    float basis[9];
    Basis(n, basis);
    const float band[9] = {kA0, kA1, kA1, kA1, kA2, kA2, kA2, kA2, kA2};
    for (int k = 0; k < 9; ++k)
        basis[k] *= band[k];
    glm::vec3 out(0.0f);
    for (int ch = 0; ch < 3; ++ch)
        for (int k = 0; k < 9; ++k)
            out[ch] += c[static_cast<size_t>(ch)][static_cast<size_t>(k)] * basis[k];
    return out;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator*(float s) const {
    SphericalHarmonicsL2 r = *this;
    for (auto& ch : r.c)
        for (auto& v : ch)
            v *= s;
    return r;
}

SphericalHarmonicsL2 SphericalHarmonicsL2::operator+(const SphericalHarmonicsL2& o) const {
    SphericalHarmonicsL2 r = *this;
    for (size_t ch = 0; ch < 3; ++ch)
        for (size_t k = 0; k < 9; ++k)
            r.c[ch][k] += o.c[ch][k];
    return r;
}

}  // namespace engine
