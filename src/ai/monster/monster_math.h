#pragma once
// Horizontal helpers shared by the monster and the catch: directions in the ground plane and
// headings (yaw degrees, 0 along +z, 90 along +x). A zero direction, one point straight above
// the other, stays zero and keeps the fallback heading: never NaN.
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/math/vec.h"

namespace monster_math {

inline glm::vec3 Flat(const glm::vec3& v) {
    return glm::vec3(v.x, 0.0f, v.z);
}

inline glm::vec3 FlatDirection(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = Flat(to - from);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : glm::vec3(0.0f);
}

inline float HeadingTo(const glm::vec3& from, const glm::vec3& to, float fallback) {
    const glm::vec3 d = Flat(to - from);
    return glm::length(d) > 1e-6f ? engine::Vec::Heading(d) : fallback;
}

}  // namespace monster_math
