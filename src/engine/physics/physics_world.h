#pragma once
// The physics subsystem: one Bullet world for all loaded scenes, stepped in the fixed step.
// Colliders and rigid bodies register themselves while enabled. Trigger and collision callbacks
// are sent after each step, in a stable order.
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.h"
#include "engine/core/subsystem.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public Subsystem {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current engine's world; one is added when none exists yet (tests, tools).
    static PhysicsWorld& Get();
    // Null when the current engine has none.
    static PhysicsWorld* Find();

    const char* name() const override { return "Physics"; }
    void PollInput() override;
    void FixedStep(float dt) override;
    void AfterUpdate() override;

    // Reads gravity, the trigger policy and the layer collision matrix from data/project/physics.json.
    Status LoadSettings(const std::filesystem::path& file);

    // Colliders registered now (enabled, active), in creation order.
    std::vector<Collider*> colliders() const;

    // Component hooks.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddRigidbody(Rigidbody* rb);
    void RemoveRigidbody(Rigidbody* rb);
    void RigidbodyChanged(Rigidbody* rb);
    void RigidbodyMoved(Rigidbody* rb);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
