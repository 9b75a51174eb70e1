#pragma once
// Matrix helpers for translate-rotate-scale transforms (column vectors: world = M * local).
#include "engine/math/math_types.h"

namespace engine {

class Mat {
  public:
    static Matrix4 Identity() { return Matrix4(1.0f); }
    static Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    // Exact inverse of TRS (scale components must be non-zero).
    static Matrix4 InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4 Inverse(const Matrix4& m);

    // Full projective transform of a point (divides by w).
    static Vector3 MultiplyPoint(const Matrix4& m, const Vector3& point);
    // Affine transform of a point; the fast path for TRS matrices.
    static Vector3 MultiplyPoint3x4(const Matrix4& m, const Vector3& point);
    // Direction: rotation and scale, no translation.
    static Vector3 MultiplyVector(const Matrix4& m, const Vector3& direction);
};

}  // namespace engine
