/*
 * Checks the noise generator in one, two and three dimensions: zero at integer coordinates,
 * bounded and continuous between them in one dimension, and repeatable for a given seed.
 */
#include "common/utility/perlin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orvak::Common::Utility {
namespace {

TEST(Perlin, ZeroAtIntegersAndSmoothBetween) {
    Perlin p(1234);
    for (int i = -20; i <= 20; ++i) {
        EXPECT_FLOAT_EQ(p.Noise(static_cast<float>(i)), 0.0f) << i;
        EXPECT_FLOAT_EQ(p.Noise(static_cast<float>(i), static_cast<float>(i + 3)), 0.0f) << i;
        EXPECT_FLOAT_EQ(p.Noise(static_cast<float>(i), 2.0f, static_cast<float>(-i)), 0.0f) << i;
    }
    float maxStep = 0.0f, maxAbs = 0.0f;
    bool varies = false;
    for (float x = 0.0f; x < 50.0f; x += 0.01f) {
        float a = p.Noise(x), b = p.Noise(x + 0.01f);
        maxStep = std::max(maxStep, std::abs(b - a));
        maxAbs = std::max(maxAbs, std::abs(a));
        // A generator that returned only zeros would pass the other checks, so some value must
        // clearly leave zero.
        varies = varies || std::abs(a) > 0.05f;
    }
    EXPECT_TRUE(varies);
    // Steps of 0.01 that change by less than 0.03 keep the slope below about 3 per unit.
    EXPECT_LT(maxStep, 0.03f);
    EXPECT_LE(maxAbs, 1.0f);
}

TEST(Perlin, SameSeedSameNoiseOtherwiseDifferent) {
    Perlin a(7), b(7), c(8), d, e;
    EXPECT_FLOAT_EQ(a.Noise(3.3f), b.Noise(3.3f));
    EXPECT_FLOAT_EQ(a.Noise(0.3f, 1.7f, 2.2f), b.Noise(0.3f, 1.7f, 2.2f));
    // The coordinate must not be an integer, where each seed gives 0.
    EXPECT_NE(a.Noise(3.3f), c.Noise(3.3f));
    EXPECT_NE(d.Noise(1.5f) + d.Noise(2.5f), e.Noise(1.5f) + e.Noise(2.5f));  // each instance its own tables
}

}  // namespace
}  // namespace Orvak::Common::Utility
