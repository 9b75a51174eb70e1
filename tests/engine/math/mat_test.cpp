/*
 * Checks building, inverting and applying 4x4 transform matrices. Points take the translation
 * while vectors do not, and MultiplyPoint also divides by the resulting w, which MultiplyPoint3x4
 * leaves out.
 */
#include "engine/math/mat.h"

#include <gtest/gtest.h>

#include "engine/math/quat.h"
#include "math_test_util.h"

namespace engine {
namespace {

using test::Near;

TEST(MatTest, TrsAppliesScaleThenRotationThenTranslation) {
    const Vector3 position(1, 2, 3);
    const Quaternion rotation = Quat::Euler(0, 90, 0);
    const Vector3 scale(2, 3, 4);
    const Matrix4 m = Mat::TRS(position, rotation, scale);
    // Scale gives (0, 0, 4), the turn about Y makes it (4, 0, 0), and the translation adds (1, 2,
    // 3). Unequal scales and a quarter turn make a wrong order show.
    EXPECT_TRUE(Near(Mat::MultiplyPoint3x4(m, {0, 0, 1}), {5, 2, 3}));
    EXPECT_TRUE(Near(Mat::MultiplyPoint(m, {1, 1, 0}), {1, 5, 1}));
    EXPECT_TRUE(Near(Mat::MultiplyVector(m, {0, 0, 1}), {4, 0, 0}));

    const Matrix4 inverse = Mat::InverseTRS(position, rotation, scale);
    const Matrix4 general = Mat::Inverse(m);
    for (const Vector3& p : {Vector3(0), Vector3(1, -2, 5), Vector3(-3, 4, 0.5f)}) {
        // The TRS inverse must undo m, and the general inverse must agree with it at the same
        // points.
        EXPECT_TRUE(Near(Mat::MultiplyPoint3x4(inverse, Mat::MultiplyPoint3x4(m, p)), p));
        EXPECT_TRUE(Near(Mat::MultiplyPoint3x4(general, p), Mat::MultiplyPoint3x4(inverse, p)));
    }
}

TEST(MatTest, MultiplyPointDividesByW) {
    Matrix4 m = Mat::Identity();
    // Makes w come out as 2 for any point, so the divided result is half the input.
    m[3][3] = 2.0f;
    EXPECT_TRUE(Near(Mat::MultiplyPoint(m, {2, 4, 6}), {1, 2, 3}));
    EXPECT_TRUE(Near(Mat::MultiplyPoint3x4(m, {2, 4, 6}), {2, 4, 6}));
}

}  // namespace
}  // namespace engine
