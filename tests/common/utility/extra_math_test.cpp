/*
 * Runs table-driven checks on ExtraMath and on the separate Map helper, which must agree with
 * ExtraMath::Map. The cases favour inputs where a simple formula goes astray, such as reversed
 * ranges, negative operands and nearly opposite vectors.
 */
#include "common/utility/extra_math.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/utility/map.h"
#include "engine/core/log.h"

namespace {

using Orvak::Common::Utility::ExtraMath;
using Orvak::Common::Utility::Map;

TEST(ExtraMathTest, MapIsUnclamped) {
    struct Case {
        float x, inMin, inMax, outMin, outMax, expected;
    };
    // Values outside the input range run on past the output range, as 2 in 0..1 gives 20 in 0..10.
    // A reversed input range also works: (0.3 - 1) / (0 - 1) = 0.7.
    const Case cases[] = {
        {0.25f, 0, 1, -1, 1, -0.5f}, {2, 0, 1, 0, 10, 20},      {0.3f, 1, 0, 0, 1, 0.7f},
        {-1, 0, 1, 0, 10, -10},      {5, 0, 10, 100, 200, 150},
    };
    for (auto& c : cases) {
        EXPECT_NEAR(ExtraMath::Map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected, 1e-5f) << c.x;
        EXPECT_NEAR(Map::map(c.x, c.inMin, c.inMax, c.outMin, c.outMax), c.expected, 1e-5f) << c.x;
    }
}

TEST(ExtraMathTest, ModulusWrapsNegatives) {
    struct Case {
        int a, b, expected;
    };
    // The result takes the sign of the divisor, unlike the % operator: -6 % 5 is -1, and adding 5
    // gives 4; 4 % -3 is 1, and adding -3 gives -2. The smallest int is written as a subtraction
    // because its positive digits do not fit an int.
    const Case cases[] = {{5, 5, 0}, {-6, 5, 4}, {-1, 5, 4},  {7, 5, 2},
                          {0, 3, 0}, {-5, 5, 0}, {4, -3, -2}, {-2147483647 - 1, 5, 2}};
    for (auto& c : cases)
        EXPECT_EQ(ExtraMath::Modulus(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

TEST(ExtraMathTest, ModulusByZeroIsZeroAndLoggedOnce) {
    engine::Log::StartCapture();
    // Integer % by zero is undefined in C++, so the divisor has to be tested before the division.
    EXPECT_EQ(ExtraMath::Modulus(7, 0), 0);
    EXPECT_EQ(engine::Log::CapturedCount("the divisor is 0"), 1);
    engine::Log::StopCapture();
}

TEST(ExtraMathTest, ShuffleKeepsTheElements) {
    std::vector<int> none;
    ExtraMath::Shuffle(none);
    EXPECT_TRUE(none.empty());
    std::vector<int> one = {7};
    ExtraMath::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
    std::vector<int> many = {1, 2, 3, 4, 5, 6, 7, 8};
    ExtraMath::Shuffle(many);
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(ExtraMathTest, DistancesAndAngles) {
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan3D({1, 2, 3}, {-1, 0, 4}), 5.0f);
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan2D({1, 2}, {-1, 0}), 4.0f);
    // The y components are ignored: 2 + 1 = 3, although they differ by 100.
    EXPECT_FLOAT_EQ(ExtraMath::Manhattan2DFrom3D({1, 100, 3}, {-1, 0, 4}), 3.0f);
    struct Case {
        engine::Vector3 from, to, up;
        float expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90.0f},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, 90.0f},
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0.0f},
        {{1, 0, 0}, {-1, 0, 0.0001f}, {0, 1, 0}, -180.0f},
    };
    for (auto& c : cases)
        EXPECT_NEAR(ExtraMath::AngleSigned(c.from, c.to, c.up), c.expected, 0.01f);
    auto p = ExtraMath::RotatePointAroundAxis({0, 0, 1}, 90, {0, 1, 0});
    EXPECT_NEAR(p.x, 1.0f, 1e-5f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
}

}  // namespace
