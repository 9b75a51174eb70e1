#pragma once
// Vector helpers over glm vectors. Angles are in degrees.
#include <cmath>

#include "engine/math/math_types.h"
#include "engine/math/mathf.h"

namespace engine {

class Vec {
  public:
    template <glm::length_t L>
    using V = glm::vec<L, float, glm::defaultp>;

    // Below this length a vector counts as zero for Normalized.
    static constexpr float kNormalizeEpsilon = 1e-5f;

    template <glm::length_t L>
    static float Magnitude(const V<L>& v) {
        return std::sqrt(glm::dot(v, v));
    }
    template <glm::length_t L>
    static float SqrMagnitude(const V<L>& v) {
        return glm::dot(v, v);
    }
    // Unit vector along v; a (near) zero vector stays zero.
    template <glm::length_t L>
    static V<L> Normalized(const V<L>& v) {
        const float m = Magnitude(v);
        return m > kNormalizeEpsilon ? v / m : V<L>(0.0f);
    }
    template <glm::length_t L>
    static float Distance(const V<L>& a, const V<L>& b) {
        return Magnitude(b - a);
    }
    template <glm::length_t L>
    static float Dot(const V<L>& a, const V<L>& b) {
        return glm::dot(a, b);
    }
    static Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
    template <glm::length_t L>
    static V<L> Scale(const V<L>& a, const V<L>& b) {
        return a * b;
    }
    template <glm::length_t L>
    static V<L> Lerp(const V<L>& a, const V<L>& b, float t) {
        return a + (b - a) * Mathf::Clamp01(t);
    }
    template <glm::length_t L>
    static V<L> LerpUnclamped(const V<L>& a, const V<L>& b, float t) {
        return a + (b - a) * t;
    }
    template <glm::length_t L>
    static V<L> MoveTowards(const V<L>& current, const V<L>& target, float maxDistanceDelta) {
        const V<L> delta = target - current;
        const float dist = Magnitude(delta);
        if (dist <= maxDistanceDelta || dist == 0.0f) return target;
        return current + delta / dist * maxDistanceDelta;
    }
    template <glm::length_t L>
    static V<L> ClampMagnitude(const V<L>& v, float maxLength) {
        const float sqr = SqrMagnitude(v);
        if (sqr <= maxLength * maxLength) return v;
        return v / std::sqrt(sqr) * maxLength;
    }

    // Unsigned angle in [0, 180]; 0 when either vector is zero.
    template <glm::length_t L>
    static float Angle(const V<L>& from, const V<L>& to) {
        const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
        if (denom < 1e-15f) return 0.0f;
        return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
    // Angle from `from` to `to`, signed in the sense of a rotation about `axis` (as AngleAxis):
    // SignedAngle(+Z, +X, +Y) == 90.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& direction, const Vector3& normal);
    static Vector2 Reflect(const Vector2& direction, const Vector2& normal);

    // Yaw of a direction: atan2(x, z) in degrees, in [-180, 180]; +Z is 0, +X is 90.
    static float Heading(const Vector3& v);

    // Critically damped spring on each call, never passing the target; the change per call is
    // limited to maxSpeed * smoothTime. A deltaTime <= 0 leaves value and velocity unchanged.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float deltaTime) {
        return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
    }
};

}  // namespace engine
