#pragma once
// What a collision callback receives, seen from the receiving collider.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};   // points away from the other collider, toward this one
    float separation = 0.0f;  // negative while penetrating
    Ref<Collider> thisCollider;
    Ref<Collider> otherCollider;
};

struct Collision {
    Ref<Collider> collider;    // the other collider
    Ref<Rigidbody> rigidbody;  // the other collider's rigid body, if any
    // Velocity of the other body relative to this one, taken before the step that brought the two
    // together (so a landing object reports its impact speed, not its resting speed).
    glm::vec3 relativeVelocity{0.0f};
    std::vector<ContactPoint> contacts;

    GameObject* gameObject() const;
};

}  // namespace engine
