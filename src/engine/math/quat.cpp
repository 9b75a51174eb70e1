/*
 * Builds, compares and blends rotations, converting degrees to radians just before the
 * trigonometry. Degenerate input, such as a zero axis or a near-zero quaternion, falls back to the
 * identity. Slerp and Lerp renormalise their results, and RotateTowards turns an angular limit
 * into a Slerp fraction by way of Angle.
 */
#include "engine/math/quat.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/math/mathf.h"
#include "engine/math/vec.h"

namespace engine {

namespace {

float WrapDegrees360(float degrees) {
    float d = Mathf::Repeat(degrees, 360.0f);
    // Repeat may return exactly 360, for example for a tiny negative angle, and that must read as
    // 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

Quaternion Quat::Euler(float x, float y, float z) {
    const Quaternion qx = glm::angleAxis(x * Mathf::Deg2Rad, Vector3(1.0f, 0.0f, 0.0f));
    const Quaternion qy = glm::angleAxis(y * Mathf::Deg2Rad, Vector3(0.0f, 1.0f, 0.0f));
    const Quaternion qz = glm::angleAxis(z * Mathf::Deg2Rad, Vector3(0.0f, 0.0f, 1.0f));
    // The rightmost factor acts first. EulerAngles is derived from this order, so the two must
    // change together.
    return qy * qx * qz;
}

Vector3 Quat::EulerAngles(const Quaternion& q) {
    // With R = Ry * Rx * Rz: R(1,2) = -sin x, R(0,2) = sin y cos x, R(2,2) = cos y cos x,
    // R(1,0) = sin z cos x, R(1,1) = cos z cos x. glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto r = [&m](int row, int col) { return m[col][row]; };
    // Rounding can push the sine just past 1, where asin returns NaN.
    const float sx = Mathf::Clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    // The limit is reached within about 0.8 degrees of straight up or down, where cos x is too
    // small to recover y and z separately.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // Gimbal lock: only y +- z is defined; keep z at 0.
        y = std::atan2(-r(2, 0), r(0, 0));
    }
    return Vector3(WrapDegrees360(x * Mathf::Rad2Deg), WrapDegrees360(y * Mathf::Rad2Deg),
                   WrapDegrees360(z * Mathf::Rad2Deg));
}

Quaternion Quat::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = Vec::Normalized(axis);
    if (n == Vector3(0.0f)) return Identity();
    return glm::angleAxis(degrees * Mathf::Deg2Rad, n);
}

Quaternion Quat::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = Vec::Normalized(forward);
    if (f == Vector3(0.0f)) return Identity();
    const Vector3 right = Vec::Normalized(glm::cross(Vec::Normalized(up), f));
    // The cross product vanishes when up is parallel to forward, leaving no sideways direction to
    // build a basis from.
    if (right == Vector3(0.0f)) return FromToRotation(Vector3(0.0f, 0.0f, 1.0f), f);
    // Columns are the images of +X, +Y, +Z.
    return Normalize(glm::quat_cast(glm::mat3(right, glm::cross(f, right), f)));
}

Quaternion Quat::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vec::Normalized(from);
    const Vector3 b = Vec::Normalized(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) return Identity();
    return glm::normalize(glm::rotation(a, b));
}

Quaternion Quat::Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

Quaternion Quat::Normalize(const Quaternion& q) {
    const float len = glm::length(q);
    if (len < 1e-12f) return Identity();
    return q / len;
}

float Quat::Dot(const Quaternion& a, const Quaternion& b) {
    return glm::dot(a, b);
}

Quaternion Quat::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Quat::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative blends along the
    // shorter arc.
    const Quaternion target = glm::dot(a, b) < 0.0f ? -b : b;
    return Normalize(a * (1.0f - t) + target * t);
}

Quaternion Quat::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero and lands exactly on the target.
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshoot.
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

float Quat::Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, and the cap keeps acos in its domain.
    const float d = std::min(std::fabs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
    // Differences below roughly 0.16 degrees count as none, so RotateTowards finishes there in one
    // step.
    if (d > 1.0f - 1e-6f) return 0.0f;
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

}  // namespace engine
