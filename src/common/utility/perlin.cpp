/*
 * Computes gradient noise from tables that Init fills once and the Noise methods only read. Each
 * Noise call uses Prepare to split every coordinate into two neighbouring lattice indices and the
 * offsets from them, looks the indices up in p to pick gradients, and blends the gradient-offset
 * products with Lerp, weighted by SCurve. As the indices are masked to 0..255, the pattern repeats
 * every 256 units.
 */
#include "common/utility/perlin.h"

#include <cmath>
#include <limits>
#include <random>

#include "engine/math/random.h"

namespace Orvak::Common::Utility {
namespace {
// Eases 0..1 with zero slope at both ends, so neighbouring cells join without a crease; 0.25 gives
// 0.15625.
float SCurve(float t) {
    return t * t * (3.0f - 2.0f * t);
}
float Lerp(float t, float a, float b) {
    return a + t * (b - a);
}
struct Setup {
    int b0, b1;
    float r0, r1;
};
Setup Prepare(float v) {
    // The shift by N, a multiple of 256, leaves the masked index unchanged and makes the cast
    // round down for inputs above -4096: -0.25 becomes 4095.75, giving b0 255, b1 0, r0 0.75 and
    // r1 -0.25.
    float t = v + static_cast<float>(Perlin::N);
    Setup s;
    s.b0 = static_cast<int>(t) & Perlin::BM;
    s.b1 = (s.b0 + 1) & Perlin::BM;
    s.r0 = t - static_cast<float>(static_cast<int>(t));
    s.r1 = s.r0 - 1.0f;
    return s;
}
}  // namespace

Perlin::Perlin() {
    Init(static_cast<uint32_t>(engine::Random::Range(0, std::numeric_limits<int>::max())));
}

Perlin::Perlin(uint32_t seed) {
    Init(seed);
}

void Perlin::Init(uint32_t seed) {
    std::mt19937 gen(seed);
    // Raw generator output: the same tables with every standard library.
    auto random = [&gen](int range) { return static_cast<int>(gen() % static_cast<uint32_t>(range)); };
    // Gives multiples of 1/256 from -1 up to 255/256.
    auto gradient = [&] { return static_cast<float>(random(B + B) - B) / static_cast<float>(B); };
    int i;
    for (i = 0; i < B; ++i) {
        p[i] = i;
        g1[i] = gradient();
        for (int j = 0; j < 2; ++j)
            g2[i][j] = gradient();
        float l2 = std::sqrt(g2[i][0] * g2[i][0] + g2[i][1] * g2[i][1]);
        if (l2 > 0.0f) {
            g2[i][0] /= l2;
            g2[i][1] /= l2;
        } else {
            g2[i][0] = 1.0f;  // a zero gradient cannot be normalised
        }
        for (int j = 0; j < 3; ++j)
            g3[i][j] = gradient();
        float l3 = std::sqrt(g3[i][0] * g3[i][0] + g3[i][1] * g3[i][1] + g3[i][2] * g3[i][2]);
        if (l3 > 0.0f) {
            for (int j = 0; j < 3; ++j)
                g3[i][j] /= l3;
        } else {
            g3[i][0] = 1.0f;
        }
    }
    // i enters as 256, so this swaps entries 255 down to 1 with random ones, and p stays a
    // permutation of 0..255.
    while (--i) {
        int k = p[i];
        int j = random(B);
        p[i] = p[j];
        p[j] = k;
    }
    // Repeating the start of each table lets sums such as i + sy.b0, at most 255 + 255 = 510,
    // index it without another mask.
    for (i = 0; i < B + 2; ++i) {
        p[B + i] = p[i];
        g1[B + i] = g1[i];
        for (int j = 0; j < 2; ++j)
            g2[B + i][j] = g2[i][j];
        for (int j = 0; j < 3; ++j)
            g3[B + i][j] = g3[i][j];
    }
}

float Perlin::Noise(float x) const {
    Setup s = Prepare(x);
    float sx = SCurve(s.r0);
    float u = s.r0 * g1[p[s.b0]];
    float v = s.r1 * g1[p[s.b1]];
    return Lerp(sx, u, v);
}

float Perlin::Noise(float x, float y) const {
    Setup sx = Prepare(x), sy = Prepare(y);
    int i = p[sx.b0];
    int j = p[sx.b1];
    int b00 = p[i + sy.b0], b10 = p[j + sy.b0], b01 = p[i + sy.b1], b11 = p[j + sy.b1];
    float tx = SCurve(sx.r0), ty = SCurve(sy.r0);
    auto at = [](const float* q, float rx, float ry) { return rx * q[0] + ry * q[1]; };
    float a = Lerp(tx, at(g2[b00], sx.r0, sy.r0), at(g2[b10], sx.r1, sy.r0));
    float b = Lerp(tx, at(g2[b01], sx.r0, sy.r1), at(g2[b11], sx.r1, sy.r1));
    return Lerp(ty, a, b);
}

float Perlin::Noise(float x, float y, float z) const {
    Setup sx = Prepare(x), sy = Prepare(y), sz = Prepare(z);
    int i = p[sx.b0];
    int j = p[sx.b1];
    int b00 = p[i + sy.b0], b10 = p[j + sy.b0], b01 = p[i + sy.b1], b11 = p[j + sy.b1];
    float t = SCurve(sx.r0), ty = SCurve(sy.r0), tz = SCurve(sz.r0);
    auto at = [](const float* q, float rx, float ry, float rz) { return rx * q[0] + ry * q[1] + rz * q[2]; };
    float a = Lerp(t, at(g3[b00 + sz.b0], sx.r0, sy.r0, sz.r0), at(g3[b10 + sz.b0], sx.r1, sy.r0, sz.r0));
    float b = Lerp(t, at(g3[b01 + sz.b0], sx.r0, sy.r1, sz.r0), at(g3[b11 + sz.b0], sx.r1, sy.r1, sz.r0));
    float c = Lerp(ty, a, b);
    // The same four corners on the next z plane; a and b can be reused because c already holds the
    // first plane's blend.
    a = Lerp(t, at(g3[b00 + sz.b1], sx.r0, sy.r0, sz.r1), at(g3[b10 + sz.b1], sx.r1, sy.r0, sz.r1));
    b = Lerp(t, at(g3[b01 + sz.b1], sx.r0, sy.r1, sz.r1), at(g3[b11 + sz.b1], sx.r1, sy.r1, sz.r1));
    float d = Lerp(ty, a, b);
    return Lerp(tz, c, d);
}

}  // namespace Orvak::Common::Utility
