#pragma once
// Small numeric helpers shared by the whole game: range mapping, wrap-around modulus, shuffles,
// Manhattan distances and angles.
#include <utility>
#include <vector>

#include "engine/math/math_types.h"
#include "engine/math/random.h"

namespace Orvak::Common::Utility {

class ExtraMath {
  public:
    // Not clamped; inMax may lie below inMin (the mapping then runs backwards).
    static float Map(float x, float inMin, float inMax, float outMin, float outMax);
    // In [0, b) for b > 0, also for negative a. A zero divisor gives 0 and is logged.
    static int Modulus(int a, int b);

    // Every index may swap with any index, itself included.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = engine::Random::Range(0, count);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
    }

    static float Manhattan3D(const engine::Vector3& a, const engine::Vector3& b);
    static float Manhattan2D(const engine::Vector2& a, const engine::Vector2& b);
    // Over the horizontal plane (x and z).
    static float Manhattan2DFrom3D(const engine::Vector3& a, const engine::Vector3& b);
    // Degrees from `from` to `to`, positive when turning about `up` by the right-hand rule.
    static float AngleSigned(const engine::Vector3& from, const engine::Vector3& to,
                             const engine::Vector3& up);
    static bool RandomBool();
    static engine::Vector3 RotatePointAroundAxis(const engine::Vector3& point, float angle,
                                                 const engine::Vector3& axis);
};

}  // namespace Orvak::Common::Utility
