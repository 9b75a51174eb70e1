/*
 * Draws many samples from the random generator and checks their ranges, their spread and the
 * lengths of its geometric results. The tests share one generator state behind the Random:: calls,
 * so each seeds it before drawing. Fixed seeds also make the statistical limits repeatable: a
 * failing bound fails again on the next run.
 */
#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesMax) {
    struct Case {
        int min, max;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {5, 6}, {-10, -7}};
    Random::InitState(1234);
    for (const auto& c : cases) {
        // One counter per reachable value: {-2, 2} gives four, for -2 to 1, and a draw v counts at
        // index v - min. The two ASSERTs must come before the increment, as they keep that index
        // inside the vector.
        std::vector<int> counts(c.max - c.min, 0);
        for (int i = 0; i < 5000; ++i) {
            const int v = Random::Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            ++counts[v - c.min];
        }
        for (int n : counts)
            EXPECT_GT(n, 0) << "a value in [" << c.min << ", " << c.max << ") never came up";
    }
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // This width does not fit in an int, so a plain max - min would overflow.
    const int wide = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::InitState(99);
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
        const float r = Random::Range(-3.0f, 2.0f);
        ASSERT_GE(r, -3.0f);
        ASSERT_LE(r, 2.0f);
    }
    // About 20 of 20000 even draws fall below 0.001.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_NEAR(sum / 20000.0, 0.5, 0.02);
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
    const float reversed = Random::Range(1.0f, 0.0f);
    EXPECT_GE(reversed, 0.0f);
    EXPECT_LE(reversed, 1.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [](std::uint32_t seed) {
        Random::InitState(seed);
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-1.0f, 1.0f));
            out.push_back(Random::onUnitSphere().x);
            out.push_back(Random::rotation().w);
        }
        return out;
    };
    // Compared bit for bit; mixing the kinds of draw shows that each advances the state
    // repeatably.
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

TEST(RandomTest, GeometricDraws) {
    Random::InitState(5);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f + 1e-6f);
        ASSERT_NEAR(glm::length(Random::onUnitSphere()), 1.0f, 1e-5f);
        ASSERT_NEAR(glm::length(Random::rotation()), 1.0f, 1e-5f);
    }
}

}  // namespace
}  // namespace engine
