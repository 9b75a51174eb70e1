/*
 * Describes a sphere to the physics code, reporting each edit or load through ShapeChanged().
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(SphereCollider);

void SphereCollider::setCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

ColliderShape SphereCollider::shape(const glm::vec3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    // A sphere cannot stretch, so the largest absolute axis wins: radius 0.5 at scale (1, -3, 2)
    // gives 1.5. The 1e-4 floor keeps zero scale from producing an empty shape.
    float scale = std::max({std::abs(lossyScale.x), std::abs(lossyScale.y), std::abs(lossyScale.z)});
    s.radius = std::max(1e-4f, std::abs(radius_) * scale);
    return s;
}

void SphereCollider::Serialize(Archive& a) {
    Super::Serialize(a);
    a("center", center_);
    a("radius", radius_);
    if (a.reading()) ShapeChanged();
}

}  // namespace engine
