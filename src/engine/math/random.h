#pragma once
// One global, seedable generator so a run is deterministic for a seed. The mapping from the
// generator's output to values is our own (not std distributions), so sequences are the same
// with every standard library. Main thread only.
#include <cstdint>

#include "engine/math/math_types.h"

namespace engine {

class Random {
  public:
    static void InitState(std::uint32_t seed);

    // In [min, max); min when max <= min.
    static int Range(int min, int max);
    // In [min, max], both ends included.
    static float Range(float min, float max);
    // In [0, 1], both ends included.
    static float value();

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    // Uniformly distributed rotation.
    static Quaternion rotation();
};

}  // namespace engine
