/*
 * Compares vectors and rotations within a tolerance for the math tests. Both helpers return an
 * AssertionResult, so a failing EXPECT_TRUE prints the two values and not just "false".
 */
#pragma once
// Tolerant comparisons for the math tests.
#include <gtest/gtest.h>

#include "engine/math/math_types.h"
#include "engine/math/quat.h"

namespace engine::test {

inline testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                     float tolerance = 1e-4f) {
    // The tolerance applies to each component, not to the distance, and the limit itself passes. A
    // NaN component compares false and so counts as a mismatch.
    if (glm::all(glm::lessThanEqual(glm::abs(actual - expected), Vector3(tolerance))))
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") != ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// Same rotation (q and -q are equal).
inline testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                             float toleranceDegrees = 0.01f) {
    // Comparing the angle between the rotations, and not the components, is what lets q and -q
    // match.
    const float angle = Quat::Angle(actual, expected);
    // A NaN angle fails this test and falls through to the failure message.
    if (angle <= toleranceDegrees) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees: (" << actual.w << ", " << actual.x << ", "
           << actual.y << ", " << actual.z << ") vs (" << expected.w << ", " << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

}  // namespace engine::test
