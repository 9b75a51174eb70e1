/*
 * Checks the vector helpers against values worked out by hand, with tables where the direction
 * matters. Results that pass through roots or trigonometry get a tolerance; exact comparison is
 * kept for results that should carry no rounding, such as zero vectors and reached targets. Angles
 * are in degrees throughout.
 */
#include "engine/math/vec.h"

#include <gtest/gtest.h>

#include "math_test_util.h"

namespace engine {
namespace {

using test::Near;

TEST(VecTest, HeadingIsYawFromForward) {
    struct Case {
        Vector3 v;
        float heading;
    };
    // Heading uses x and z alone, so {0, 5, 1} is still 0. Straight back must come out as +180,
    // not -180, and the zero vector as 0.
    const Case cases[] = {{{0, 0, 1}, 0},  {{1, 0, 0}, 90}, {{-1, 0, 0}, -90},   {{0, 0, -1}, 180},
                          {{1, 0, 1}, 45}, {{0, 5, 1}, 0},  {{-1, 0, -1}, -135}, {{0, 0, 0}, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(Vec::Heading(c.v), c.heading, 1e-4f) << c.v.x << "," << c.v.z;
}

TEST(VecTest, LengthsAndNormalizing) {
    EXPECT_FLOAT_EQ(Vec::Magnitude(Vector3(3, 4, 0)), 5.0f);
    EXPECT_FLOAT_EQ(Vec::SqrMagnitude(Vector2(3, 4)), 25.0f);
    EXPECT_FLOAT_EQ(Vec::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_TRUE(Near(Vec::Normalized(Vector3(0, 0, 7)), {0, 0, 1}));
    EXPECT_EQ(Vec::Normalized(Vector3(0.0f)), Vector3(0.0f));
    // A length this small counts as zero; dividing by it would give (1, 0).
    EXPECT_EQ(Vec::Normalized(Vector2(1e-7f, 0.0f)), Vector2(0.0f));
    // The length is 10, so a limit of 5 halves the vector.
    EXPECT_TRUE(Near(Vec::ClampMagnitude(Vector3(0, 6, 8), 5), {0, 3, 4}));
    EXPECT_EQ(Vec::ClampMagnitude(Vector3(0, 1, 0), 5), Vector3(0, 1, 0));
    EXPECT_EQ(Vec::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
}

TEST(VecTest, AnglesBetweenVectors) {
    struct Case {
        Vector3 from, to;
        float unsignedAngle, signedAboutY;
    };
    // About +Y, turning from +Z to +X is positive and the way back negative. Opposite vectors give
    // +180, and a zero vector gives 0 instead of a NaN.
    const Case cases[] = {{{0, 0, 1}, {1, 0, 0}, 90, 90},    {{1, 0, 0}, {0, 0, 1}, 90, -90},
                          {{0, 0, 1}, {0, 0, -1}, 180, 180}, {{0, 0, 1}, {1, 0, 1}, 45, 45},
                          {{0, 0, 1}, {0, 0, 2}, 0, 0},      {{0, 0, 0}, {1, 0, 0}, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Vec::Angle(c.from, c.to), c.unsignedAngle, 1e-3f);
        EXPECT_NEAR(Vec::SignedAngle(c.from, c.to, {0, 1, 0}), c.signedAboutY, 1e-3f);
    }
    EXPECT_NEAR(Vec::Angle(Vector2(1, 0), Vector2(0, 1)), 90.0f, 1e-4f);
}

TEST(VecTest, ProjectionsAndReflection) {
    // The axis need not have unit length: dot 6 over squared length 4 is 1.5, times 2 is 3.
    EXPECT_TRUE(Near(Vec::Project({2, 3, 4}, {0, 2, 0}), {0, 3, 0}));
    EXPECT_EQ(Vec::Project({2, 3, 4}, {0, 0, 0}), Vector3(0.0f));
    EXPECT_TRUE(Near(Vec::ProjectOnPlane({2, 3, 4}, {0, 1, 0}), {2, 0, 4}));
    EXPECT_TRUE(Near(Vec::Reflect({1, -1, 0}, {0, 1, 0}), {1, 1, 0}));
    EXPECT_EQ(Vec::Reflect(Vector2(1, -1), Vector2(0, 1)), Vector2(1, 1));
}

TEST(VecTest, MoveTowardsAndLerp) {
    EXPECT_TRUE(Near(Vec::MoveTowards(Vector3(0), {10, 0, 0}, 3), {3, 0, 0}));
    // The step of 3 is longer than the way of 1, so the result is the target itself.
    EXPECT_EQ(Vec::MoveTowards(Vector3(0), {1, 0, 0}, 3), Vector3(1, 0, 0));
    EXPECT_EQ(Vec::MoveTowards(Vector3(1), Vector3(1), 0), Vector3(1));
    EXPECT_EQ(Vec::Lerp(Vector3(0), Vector3(2), 0.5f), Vector3(1));
    // Lerp holds the factor at 1, while LerpUnclamped runs on to 4.
    EXPECT_EQ(Vec::Lerp(Vector3(0), Vector3(2), 2.0f), Vector3(2));
    EXPECT_EQ(Vec::LerpUnclamped(Vector2(0), Vector2(2), 2.0f), Vector2(4));
    EXPECT_EQ(Vec::Lerp(Color(0, 0, 0, 1), Color(1, 1, 1, 1), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST(VecTest, SmoothDampConvergesWithoutPassingTarget) {
    const Vector3 target(4, -2, 6);
    Vector3 position(0.0f);
    Vector3 velocity(0.0f);
    float distance = Vec::Distance(position, target);
    for (int frame = 0; frame < 600; ++frame) {
        // velocity carries over from call to call and must stay with the same motion. 600 frames
        // make ten seconds, forty times the smoothing time.
        position = Vec::SmoothDamp(position, target, velocity, 0.25f, 1.0f / 60.0f);
        const float next = Vec::Distance(position, target);
        ASSERT_LE(next, distance) << "frame " << frame;
        ASSERT_TRUE(std::isfinite(velocity.x) && std::isfinite(velocity.y) && std::isfinite(velocity.z));
        distance = next;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));

    Vector2 at(1, 1);
    Vector2 v(0.0f);
    // With no time passed and no distance left, a velocity taken as distance over time would be 0
    // / 0.
    EXPECT_EQ(Vec::SmoothDamp(at, at, v, 0.3f, 0.0f), at);
    EXPECT_EQ(Vec::SmoothDamp(at, at, v, 0.3f, 1.0f / 60.0f), at);
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
}

}  // namespace
}  // namespace engine
