/*
 * Stateless numeric helpers that work from their arguments alone, except for the random ones,
 * which draw from the engine's generator.
 */
#include "common/utility/extra_math.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

namespace Orvak::Common::Utility {

// inMin and inMax must differ, as their difference is the divisor. Mapping 5 from 0..10 to
// 100..200 gives 5 * 100 / 10 + 100 = 150.
float ExtraMath::Map(float x, float inMin, float inMax, float outMin, float outMax) {
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

// The % operator keeps the sign of a, so b is added and the remainder taken again: -1 by 5 goes
// -1, 4, 4. A negative b gives a result in (b, 0], so 3 by -5 is -2.
int ExtraMath::Modulus(int a, int b) {
    if (b == 0) {
        engine::Log::Error("ExtraMath.Modulus({}, 0): the divisor is 0; the result is 0", a);
        return 0;
    }
    // Widened so that INT_MIN by -1 cannot overflow.
    long long m = ((static_cast<long long>(a) % b) + b) % b;
    return static_cast<int>(m);
}

float ExtraMath::Manhattan3D(const engine::Vector3& a, const engine::Vector3& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z);
}

float ExtraMath::Manhattan2D(const engine::Vector2& a, const engine::Vector2& b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

float ExtraMath::Manhattan2DFrom3D(const engine::Vector3& a, const engine::Vector3& b) {
    return std::abs(a.x - b.x) + std::abs(a.z - b.z);
}

// The lengths of from and to scale both atan2 arguments alike and cancel out, so neither needs
// normalising, but up must have unit length.
float ExtraMath::AngleSigned(const engine::Vector3& from, const engine::Vector3& to,
                             const engine::Vector3& up) {
    return std::atan2(glm::dot(up, glm::cross(from, to)), glm::dot(from, to)) * engine::Mathf::Rad2Deg;
}

bool ExtraMath::RandomBool() {
    return engine::Random::value() < 0.5f;
}

// The axis passes through the origin. To turn about another pivot, subtract it from the point
// first and add it back afterwards.
engine::Vector3 ExtraMath::RotatePointAroundAxis(const engine::Vector3& point, float angle,
                                                 const engine::Vector3& axis) {
    return engine::Quat::AngleAxis(angle, axis) * point;
}

}  // namespace Orvak::Common::Utility
