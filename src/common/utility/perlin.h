#pragma once
// Classic gradient noise in one, two and three dimensions, for wobbling motion. Each instance
// has its own tables, shuffled by its own generator.
#include <cstdint>

namespace Orvak::Common::Utility {

class Perlin {
  public:
    static constexpr int B = 256;
    static constexpr int BM = 255;
    static constexpr int N = 4096;

    // Seeded from the engine's shared generator, so instances differ and a run is still
    // repeatable for its seed.
    Perlin();
    explicit Perlin(uint32_t seed);

    // 0 at every integer input, smooth in between, within about [-1, 1].
    float Noise(float x) const;
    float Noise(float x, float y) const;
    float Noise(float x, float y, float z) const;

  private:
    void Init(uint32_t seed);

    int p[B + B + 2];
    float g1[B + B + 2];
    float g2[B + B + 2][2];
    float g3[B + B + 2][3];
};

}  // namespace Orvak::Common::Utility
