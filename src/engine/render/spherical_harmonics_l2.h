#pragma once
// Third-order spherical harmonics for three colour channels (9 coefficients each): the light
// arriving at a point from every direction, as light probes store it.
#include <array>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct SphericalHarmonicsL2 {
    std::array<std::array<float, 9>, 3> c{};  // [channel][coefficient]

    float& operator()(int channel, int k) { return c[static_cast<size_t>(channel)][static_cast<size_t>(k)]; }
    float operator()(int channel, int k) const {
        return c[static_cast<size_t>(channel)][static_cast<size_t>(k)];
    }
    void Clear() { c = {}; }
    // Uniform light of this colour from every direction.
    void AddAmbientLight(const glm::vec4& color);
    // Light arriving from `direction` (towards the light); a surface facing it reads about
    // colour x intensity, as under a directional light of the renderer.
    void AddDirectionalLight(const glm::vec3& direction, const glm::vec4& color, float intensity);
    // The light arriving along the normal (irradiance / pi, so a constant ambient reads back).
    glm::vec3 Evaluate(const glm::vec3& normal) const;

    SphericalHarmonicsL2 operator*(float s) const;
    SphericalHarmonicsL2 operator+(const SphericalHarmonicsL2& o) const;
    bool operator==(const SphericalHarmonicsL2&) const = default;
};

}  // namespace engine
