#pragma once
// The physics subsystem: one Bullet world for all loaded scenes, stepped in the fixed step.
// Colliders and rigid bodies register themselves while enabled. Transforms reach Bullet at the
// start of each frame and of each fixed step, and only those that changed (Transform::TakeChanged)
// are looked at. Trigger and collision callbacks are sent after each step, in a stable order.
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
    // A scene came or went: the static bodies it added are filed in a rebuilt, balanced tree.
    void ScenesChanged() override;

    // Reads gravity, the trigger policy and the layer collision matrix from data/project/physics.json.
    Status LoadSettings(const std::filesystem::path& file);

    // Colliders registered now (enabled, active), in creation order.
    std::vector<Collider*> colliders() const;

    // Shape of the broadphase trees, for benchmarks and tests: Bullet keeps bodies that have not
    // moved lately in its fixed tree and the rest in its dynamic tree.
    struct TreeStats {
        int fixedLeaves = 0, fixedDepth = 0;
        int dynamicLeaves = 0, dynamicDepth = 0;
    };
    TreeStats treeStats() const;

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
