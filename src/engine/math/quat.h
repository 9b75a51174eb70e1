#pragma once
// Quaternion helpers. Angles are in degrees; Euler angles are applied Z, then X, then Y
// (q = qY * qX * qZ), so +90 about Y turns +Z into +X and +90 about X turns +Z into -Y.
#include "engine/math/math_types.h"

namespace engine {

class Quat {
  public:
    static Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler, each angle in [0, 360). At +-90 pitch the roll is folded into the yaw.
    static Vector3 EulerAngles(const Quaternion& q);

    // A zero axis gives the identity.
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    // Rotation whose +Z looks along forward with +Y as close to up as possible. A zero forward
    // gives the identity; a forward parallel to up turns +Z onto it along the shortest arc.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
    // Shortest-arc rotation turning `from` onto `to`; identity when either is zero.
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

    static Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }
    static Quaternion Inverse(const Quaternion& q);
    static Quaternion Normalize(const Quaternion& q);
    static float Dot(const Quaternion& a, const Quaternion& b);

    // Both take the shortest path; t is clamped to [0, 1].
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);
    // Angle of the rotation between a and b, in [0, 180].
    static float Angle(const Quaternion& a, const Quaternion& b);
};

}  // namespace engine
