/*
 * Builds capsule shapes from a radius, an end-to-end height and an axis. The collider passes its
 * fields to MakeCapsuleShape, and its setters and loading report changes through ShapeChanged.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(CapsuleCollider);

// The larger scale across the axis widens the radius, and the scale along the axis stretches the
// height. Radius 0.5, height 2, direction 1 and scale (1, 2, 3) give radius 1.5 and height 4.
ColliderShape MakeCapsuleShape(float radius, float height, int direction, const glm::vec3& lossyScale) {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.direction = std::clamp(direction, 0, 2);
    glm::vec3 a = glm::abs(lossyScale);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i)
        if (i != s.direction) across = std::max(across, a[i]);
    s.radius = std::max(1e-4f, std::abs(radius) * across);
    // A capsule shorter than its diameter is a sphere.
    s.height = std::max(2.0f * s.radius, std::abs(height) * a[s.direction]);
    return s;
}

void CapsuleCollider::setCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}
void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

ColliderShape CapsuleCollider::shape(const glm::vec3& lossyScale) const {
    return MakeCapsuleShape(radius_, height_, direction_, lossyScale);
}

void CapsuleCollider::Serialize(Archive& a) {
    Super::Serialize(a);
    a("center", center_);
    a("radius", radius_);
    a("height", height_);
    a("direction", direction_);
    if (a.reading()) {
        // Reading writes straight into the member and bypasses setDirection, so the range is
        // enforced again.
        direction_ = std::clamp(direction_, 0, 2);
        ShapeChanged();
    }
}

}  // namespace engine
