/*
 * Tests and grows an axis-aligned box by working on its corners, then storing the result as centre
 * and half-size.
 */
#include "engine/math/bounds.h"

namespace engine {

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return glm::all(glm::greaterThanEqual(point, lo)) && glm::all(glm::lessThanEqual(point, hi));
}

bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(min(), other.max())) &&
           glm::all(glm::greaterThanEqual(max(), other.min()));
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    // Absolute values add up each axis's furthest reach, whatever its sign: half-sizes (1, 2, 3)
    // turned 90 degrees about Z become (2, 1, 3).
    Vector3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        e += glm::abs(Vector3(m[i])) * extents[i];
    return {Vector3(m * Vector4(center, 1.0f)), e};
}

}  // namespace engine
