/*
 * Checks the scalar and angle helpers: wrapping, interpolation, stepping towards a target, damped
 * smoothing and noise. Angles are in degrees, and results that may be whole turns apart are
 * compared through DeltaAngle, so 360 matches 0. The smoothing tests carry value and velocity from
 * one frame to the next, as SmoothDamp updates the velocity it is given. Limits such as a zero
 * range, zero time step or NaN have fixed results here.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

struct AngleCase {
    float a;
    float b;
    float expected;
};

TEST(MathfTest, DeltaAngleWrapsToShortestSignedDifference) {
    // An exact half turn comes out as +180 from either side: both 180 and -180 give 180. For -400
    // to 400 the difference of 800 loses two turns and leaves 80.
    const AngleCase cases[] = {{0, 90, 90},   {0, 270, -90},   {350, 10, 20}, {10, 350, -20},
                               {0, 180, 180}, {0, -180, 180},  {720, 0, 0},   {-90, 90, 180},
                               {30, 30, 0},   {-400, 400, 80}, {0, 540, 180}};
    for (const auto& c : cases) {
        const float d = Mathf::DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-4f) << c.a << " -> " << c.b;
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathfTest, LerpAngleTakesTheShortWayRound) {
    struct Case {
        float a, b, t, expected;
    };
    // Halfway from 350 to 10 may come out as 360 or 0, and either passes. The rows with t = 2 and
    // t = -1 show that t is clamped to 0..1.
    const Case cases[] = {{350, 10, 0.5f, 0}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},
                          {0, 90, 2.0f, 90},  {0, 90, -1.0f, 0},  {170, -170, 0.5f, 180}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.expected, Mathf::LerpAngle(c.a, c.b, c.t)), 0.0f, 1e-3f)
            << c.a << " -> " << c.b << " at " << c.t;
}

TEST(MathfTest, MoveTowardsAngle) {
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
    // The gap is 20 and the step 30, so the result is the target itself, exactly 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
}

TEST(MathfTest, RepeatAndPingPong) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // PingPong has a period of twice the length: 4 over 3 comes back to 2, and -1 counts as 5,
    // which comes back to 1. Repeat keeps negative input in range, so -1 gives 2. A length of 0
    // gives 0 for both.
    const Case cases[] = {{0, 3, 0, 0}, {1, 3, 1, 1},  {4, 3, 1, 2},
                          {7, 3, 1, 1}, {-1, 3, 2, 1}, {2, 0, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t << " / " << c.length;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t << " / " << c.length;
    }
}

TEST(MathfTest, ScalarBasics) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // An empty range gives 0 where a plain division would be by zero.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 2, 3), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    // Zero counts as positive, with either sign bit.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    // The tolerance grows with the size of the numbers: 0.5 is close enough at a million, while
    // 1e-5 is too far from 0.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
    EXPECT_NEAR(180.0f * Mathf::Deg2Rad, Mathf::PI, 1e-6f);
}

struct DampCase {
    float from;
    float to;
    float smoothTime;
    float maxSpeed;
};

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    // Rising and falling targets, a speed limit, and a smoothing time of zero.
    const DampCase cases[] = {{0, 10, 0.3f, Mathf::Infinity},
                              {10, -5, 0.1f, Mathf::Infinity},
                              {0, 10, 0.3f, 4.0f},
                              {3, 3.5f, 0.0f, Mathf::Infinity}};
    for (const auto& c : cases) {
        float value = c.from;
        float velocity = 0.0f;
        // Multiplying by the direction lets one pair of inequalities cover both rising and falling
        // cases.
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        // 600 frames are 10 seconds. The case limited to speed 4 needs at least 2.5 seconds to
        // cover its 10 units.
        for (int frame = 0; frame < 600; ++frame) {
            const float next =
                Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, 1.0f / 60.0f);
            ASSERT_GE((next - value) * direction, 0.0f) << "moved away at frame " << frame;
            ASSERT_LE((next - c.to) * direction, 0.0f) << "overshot at frame " << frame;
            ASSERT_TRUE(std::isfinite(velocity));
            // The one percent leaves room for rounding; the unlimited cases have no bound to
            // check.
            if (c.maxSpeed < Mathf::Infinity) {
                ASSERT_LE(std::fabs(velocity), c.maxSpeed * 1.01f);
            }
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(MathfTest, SmoothDampAtZeroDeltaTimeChangesNothing) {
    // One value away from the target and one already on it. Neither the value nor the velocity may
    // change, although a velocity found by dividing by the time step would not be finite.
    for (float current : {0.0f, 5.0f}) {
        float velocity = 2.0f;
        EXPECT_EQ(Mathf::SmoothDamp(current, 5.0f, velocity, 0.3f, 0.0f), current);
        EXPECT_EQ(velocity, 2.0f);
    }
}

TEST(MathfTest, SmoothDampAngleGoesAcrossZero) {
    float angle = 350.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        const float next = Mathf::SmoothDampAngle(angle, 10.0f, velocity, 0.2f, 1.0f / 60.0f);
        // The angle must keep growing through 360 towards 370. Wrapping it back to 0 would show up
        // here as a drop.
        ASSERT_GE(next, angle);
        angle = next;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 10.0f), 0.0f, 1e-3f);
}

TEST(MathfTest, SmoothDampAngleHasAMinimumTime) {
    // A smoothing time of zero or less (a creature's turn tuned to 0) is taken as a tiny one:
    // the angle arrives within a frame, across 0, and nothing turns infinite or NaN.
    for (float smoothTime : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(smoothTime);
        float velocity = 0.0f;
        const float next = Mathf::SmoothDampAngle(350.0f, 10.0f, velocity, smoothTime, 1.0f / 60.0f);
        ASSERT_TRUE(std::isfinite(next));
        ASSERT_TRUE(std::isfinite(velocity));
        // The result may be 370 and not 10, so the two are compared as angles.
        EXPECT_NEAR(Mathf::DeltaAngle(next, 10.0f), 0.0f, 1e-3f);
    }
}

}  // namespace
}  // namespace engine

TEST(MathfPerlinNoise, StaysInRangeVariesSmoothlyAndIsHalfAtLatticePoints) {
    // Start at the opposite ends of the range, so that the first sample replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (float x = -20; x < 20; x += 0.37f) {
        float n = engine::Mathf::PerlinNoise(x, x * 0.7f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
        EXPECT_LT(std::abs(engine::Mathf::PerlinNoise(x + 0.01f, x * 0.7f) - n), 0.05f) << x;
        lo = std::min(lo, n);
        hi = std::max(hi, n);
    }
    // Rules out noise that meets the range and smoothness checks by barely changing.
    EXPECT_GT(hi - lo, 0.3f);
    EXPECT_NEAR(engine::Mathf::PerlinNoise(3, 7), 0.5f, 1e-6f);
    // NaN input gives the middle value and does not spread into the result.
    EXPECT_FLOAT_EQ(engine::Mathf::PerlinNoise(NAN, 1), 0.5f);
}
