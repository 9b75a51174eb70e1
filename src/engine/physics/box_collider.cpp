/*
 * Turns the box's centre and size into the shape values physics uses. Each setter, and loading
 * from an archive, reports the change through ShapeChanged.
 */
#include "engine/physics/box_collider.h"

#include <glm/common.hpp>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(BoxCollider);

void BoxCollider::setCenter(const glm::vec3& c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::setSize(const glm::vec3& s) {
    size_ = s;
    ShapeChanged();
}

ColliderShape BoxCollider::shape(const glm::vec3& lossyScale) const {
    // A size of 1 at scale (2, 1, -1) gives half extents (1, 0.5, 0.5); the floor keeps a
    // flattened box from reaching zero thickness.
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = glm::max(glm::abs(size_ * lossyScale) * 0.5f, glm::vec3(1e-4f));
    return s;
}

void BoxCollider::Serialize(Archive& a) {
    Super::Serialize(a);
    a("center", center_);
    a("size", size_);
    if (a.reading()) ShapeChanged();
}

}  // namespace engine
