/*
 * Implements the longer vector helpers: signed angle, projection, reflection, heading and damped
 * following. The two SmoothDamp overloads share one template, which keeps no state of its own; the
 * caller holds the velocity and passes it back on each call.
 */
#include "engine/math/vec.h"

#include <algorithm>

namespace engine {

namespace {

template <glm::length_t L>
Vec::V<L> SmoothDampImpl(const Vec::V<L>& current, Vec::V<L> target, Vec::V<L>& currentVelocity,
                         float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN deltaTime also returns early.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x): smoothTime 0.5 and deltaTime 0.25 give omega 4, x 1 and decay 1 /
    // 2.715, about 0.368.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec::V<L> originalTarget = target;
    // An infinite maxSpeed passes the offset through uncut. When it is cut, target moves closer to
    // current, which is why the overshoot test below needs originalTarget.
    const Vec::V<L> change = Vec::ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    const Vec::V<L> temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    Vec::V<L> output = target + (change + temp) * decay;
    // Passed the target: stop on it.
    if (glm::dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = Vec::V<L>(0.0f);
    }
    return output;
}

}  // namespace

float Vec::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float angle = Angle(from, to);
    return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vec::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqr = glm::dot(onNormal, onNormal);
    // A (near) zero normal has no direction, so the projection is zero and ProjectOnPlane then
    // returns v unchanged.
    if (sqr < 1e-12f) return Vector3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / sqr);
}

Vector3 Vec::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vec::Reflect(const Vector3& direction, const Vector3& normal) {
    // The normal must have unit length: (1, -1, 0) against (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

Vector2 Vec::Reflect(const Vector2& direction, const Vector2& normal) {
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

float Vec::Heading(const Vector3& v) {
    return std::atan2(v.x, v.z) * Mathf::Rad2Deg;
}

Vector2 Vec::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampImpl<2>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vec::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                        float smoothTime, float maxSpeed, float deltaTime) {
    return SmoothDampImpl<3>(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
