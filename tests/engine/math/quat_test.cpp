/*
 * Checks quaternion rotations built from Euler angles, axes and directions, and the conversions
 * and blends between them. Most expectations are stated as where a known axis ends up or as an
 * equivalent Euler rotation, compared with a tolerance that ignores the sign of the quaternion.
 * Degenerate input such as a zero axis or direction gives the identity. Angles are in degrees
 * throughout.
 */
#include "engine/math/quat.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "math_test_util.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

const Vector3 kRight(1, 0, 0);
const Vector3 kUp(0, 1, 0);
const Vector3 kForward(0, 0, 1);

TEST(QuatTest, EulerAxesAndOrder) {
    // Z first, then X, then Y: each case tells the orders apart.
    struct Case {
        Vector3 euler, input, expected;
    };
    // In the fourth row X takes forward to -up and Y leaves it there; with Y first, it would end
    // at +right. The sixth goes right to up by Z, then up to forward by X.
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},   {{90, 0, 0}, kForward, -kUp}, {{0, 0, 90}, kRight, kUp},
        {{90, 90, 0}, kForward, -kUp},    {{0, 90, 90}, kRight, kUp},   {{90, 0, 90}, kRight, kForward},
        {{0, -90, 0}, kForward, -kRight}, {{-90, 0, 0}, kForward, kUp}, {{0, 180, 0}, kRight, -kRight},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(Near(Quat::Euler(c.euler) * c.input, c.expected))
            << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z;
    // A product applies its rightmost factor first, so this spells out Z, then X, then Y.
    EXPECT_TRUE(SameRotation(Quat::Euler(10, 20, 30), Quat::AngleAxis(20, kUp) * Quat::AngleAxis(10, kRight) *
                                                          Quat::AngleAxis(30, kForward)));
}

TEST(QuatTest, EulerAnglesRoundTrip) {
    // These angles come back unchanged because x lies in 0..90 or 270..360 and y and z in 0..360.
    // At x = 90 and 270, Y and Z turn about the same line, so many pairs fit; the whole turn is
    // returned in y, with z at 0.
    const Vector3 canonical[] = {{0, 0, 0},       {30, 0, 0},   {0, 45, 0},     {0, 0, 60},
                                 {10, 20, 30},    {80, 200, 5}, {300, 10, 350}, {45, 359, 180},
                                 {271, 90, 0.5f}, {90, 30, 0},  {270, 120, 0}};
    for (const auto& e : canonical) {
        const Vector3 back = Quat::EulerAngles(Quat::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // Compared as angles, so that 359.99 passes for 0.
            EXPECT_NEAR(Mathf::DeltaAngle(back[i], e[i]), 0.0f, 0.05f) << e.x << "," << e.y << "," << e.z;
        }
    }
    // Out-of-range input comes back as another set of angles for the same rotation.
    const Vector3 other[] = {{-30, 400, -10}, {120, 0, 0}, {180, 0, 0}, {-90, 45, 45}, {0, -0.001f, 0}};
    for (const auto& e : other) {
        const Vector3 back = Quat::EulerAngles(Quat::Euler(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // The angles themselves may differ here, so the rotations they make are compared.
        EXPECT_TRUE(SameRotation(Quat::Euler(back), Quat::Euler(e), 0.05f))
            << e.x << "," << e.y << "," << e.z;
    }
}

TEST(QuatTest, LookRotation) {
    struct Case {
        Vector3 forward, up;
        Quaternion expected;
    };
    // Neither vector has to be of unit length, nor up perpendicular to forward: (0, -1, 1) with up
    // simply pitches down by 45. With forward as up's fixed axis, an up of +X shows as a roll of
    // -90. A zero forward gives the identity.
    const Case cases[] = {
        {kRight, kUp, Quat::Euler(0, 90, 0)},
        {kForward, kUp, Quat::Identity()},
        {-kForward, kUp, Quat::Euler(0, 180, 0)},
        {{0, -1, 1}, kUp, Quat::Euler(45, 0, 0)},
        {{5, 0, 5}, {0, 3, 0}, Quat::Euler(0, 45, 0)},
        {kForward, kRight, Quat::Euler(0, 0, -90)},
        {{0, 0, 0}, kUp, Quat::Identity()},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(SameRotation(Quat::LookRotation(c.forward, c.up), c.expected))
            << c.forward.x << "," << c.forward.y << "," << c.forward.z;
    EXPECT_TRUE(SameRotation(Quat::LookRotation(kRight), Quat::Euler(0, 90, 0)));
    // Forward along up still points +Z at it.
    EXPECT_TRUE(Near(Quat::LookRotation(kUp) * kForward, kUp));
    EXPECT_TRUE(Near(Quat::LookRotation(-kUp) * kForward, -kUp));
}

TEST(QuatTest, AngleAxisAndFromTo) {
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, kUp), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, {0, 7, 0}), Quat::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quat::AngleAxis(90, {0, 0, 0}), Quat::Identity()));
    // The second pair is opposite, so its turn axis is not unique; checking where the first vector
    // lands accepts any valid choice. The last pair is parallel with different lengths.
    const Vector3 pairs[][2] = {
        {kRight, kUp}, {kForward, -kForward}, {{1, 2, 3}, {-3, 0, 1}}, {kUp, {0, 2, 0}}};
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(Quat::FromToRotation(p[0], p[1]) * glm::normalize(p[0]), glm::normalize(p[1])));
    EXPECT_TRUE(SameRotation(Quat::FromToRotation({0, 0, 0}, kUp), Quat::Identity()));
}

TEST(QuatTest, InterpolationAndAngles) {
    const Quaternion a = Quat::Identity();
    const Quaternion b = Quat::Euler(0, 90, 0);
    EXPECT_NEAR(Quat::Angle(a, b), 90.0f, 1e-3f);
    EXPECT_NEAR(Quat::Angle(b, -b), 0.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    // t is clamped, so 2 stops at b and does not run on to 180 degrees.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2.0f), b));
    // At the halfway point Lerp and Slerp agree by symmetry, so both can share this expected
    // value.
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0)));
    // The sign of a quaternion must not make either take the long way round.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, -b, 0.5f), Quat::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 30), Quat::Euler(0, 30, 0)));
    // A step larger than the 90 degrees between them ends on b without passing it.
    EXPECT_TRUE(SameRotation(Quat::RotateTowards(a, b, 200), b));
    const Quaternion q = Quat::Euler(10, 20, 30);
    EXPECT_TRUE(Near(Quat::Inverse(q) * (q * Vector3(1, 2, 3)), {1, 2, 3}));
    EXPECT_TRUE(Near(Quat::Rotate(b, kForward), kRight));
}

}  // namespace
}  // namespace engine
