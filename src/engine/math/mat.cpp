/*
 * Composes scale, rotation and translation into one matrix, builds its inverse from the same
 * parts, and applies matrices to points and directions.
 */
#include "engine/math/mat.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Matrix4 Mat::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies scale first, along the local axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Matrix4 Mat::InverseTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    const Matrix4 inverseScale = glm::scale(Matrix4(1.0f), 1.0f / scale);
    const Matrix4 inverseRotation = glm::mat4_cast(glm::inverse(rotation));
    // glm::translate multiplies on the right, so a point is moved back first, then unrotated, then
    // unscaled.
    return glm::translate(inverseScale * inverseRotation, -position);
}

Matrix4 Mat::Inverse(const Matrix4& m) {
    return glm::inverse(m);
}

Vector3 Mat::MultiplyPoint(const Matrix4& m, const Vector3& point) {
    const Vector4 p = m * Vector4(point, 1.0f);
    // A zero w cannot be divided by, so xyz is returned as it is.
    return p.w != 0.0f ? Vector3(p) / p.w : Vector3(p);
}

Vector3 Mat::MultiplyPoint3x4(const Matrix4& m, const Vector3& point) {
    return Vector3(m * Vector4(point, 1.0f));
}

Vector3 Mat::MultiplyVector(const Matrix4& m, const Vector3& direction) {
    return Vector3(m * Vector4(direction, 0.0f));
}

}  // namespace engine
