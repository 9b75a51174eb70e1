#pragma once
// Base of every collider. A collider takes its layer from its game object; with no rigid body
// above it (own object or a parent) it is static geometry. Shapes are given in the object's space
// and follow its world position, rotation and scale.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Rigidbody;
struct PhysicsBody;

// Triangle geometry shared between mesh colliders and the navigation bake.
struct MeshGeometry {
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;  // three per triangle
};

// A collider's shape resolved to world scale, in the collider's own frame (centre applied, axes
// of the object).
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};               // box
    float radius = 0.5f;                       // sphere, capsule
    float height = 2.0f;                       // capsule, end to end
    int direction = 1;                         // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const MeshGeometry> mesh;  // mesh, in local units
    glm::vec3 meshScale{1.0f};
    bool operator==(const ColliderShape& o) const;
};

// Where a collider's shape is in the world.
struct ColliderPose {
    glm::vec3 position{0.0f};  // the shape's centre
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    ColliderShape shape;
};

class Collider : public Behaviour {
    ENGINE_TYPE(Collider, Behaviour)
  public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // The rigid body this collider belongs to (own object or the nearest parent), or null.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape.
    Bounds bounds() const;
    // The point of the shape nearest to `point`; `point` itself when it is inside.
    glm::vec3 ClosestPoint(const glm::vec3& point) const;
    // A ray against this collider alone (triggers included), by the same rules as Physics::Raycast;
    // false while the collider is disabled.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

    // The shape at the object's current scale, in the object's frame.
    virtual ColliderShape shape(const glm::vec3& lossyScale) const = 0;
    // The shape's current world pose, read from the transform.
    ColliderPose ComputePose() const;
    // World-space triangles of the shape (for the navigation bake and debug drawing).
    void AppendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    void Serialize(Archive& a) override;

    // Physics internals.
    PhysicsBody* body() const { return body_; }
    int childIndex() const { return childIndex_; }
    void SetBody(PhysicsBody* body, int child) {
        body_ = body;
        childIndex_ = child;
    }
    bool registered() const { return registered_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Called when a field that changes the shape is written.
    void ShapeChanged();
    // The shape's centre in the object's space (unscaled).
    virtual glm::vec3 localCenter() const { return glm::vec3(0.0f); }
    // Upright shapes ignore the object's rotation (the character controller's capsule).
    virtual bool upright() const { return false; }

    bool isTrigger_ = false;

  private:
    PhysicsBody* body_ = nullptr;
    int childIndex_ = 0;
    bool registered_ = false;
};

}  // namespace engine
