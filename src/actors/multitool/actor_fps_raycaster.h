#pragma once
// Keeps, each frame, the multitool targets in front of the camera within the selected module's
// reach, in the order they came into view: the first is the target of the one-target modules,
// all of them are pulled by the vacuums.
#include <array>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "engine/physics/raycast_hit.h"

class Actor_Camera;
class ModuleObject;
class MultiToolModuleData;

class Actor_FPSRaycaster : public ActorBehaviour {
    ENGINE_TYPE(Actor_FPSRaycaster, ActorBehaviour)
  public:
    static constexpr int kMaxHits = 8;

    float castRange = 2.0f;
    float sphereCastRadius = 0.1f;

    ModuleObject* GetTarget() const;
    std::vector<ModuleObject*> GetAllTargets() const;
    void SetModuleSettings(const MultiToolModuleData* data);

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool Visible(const engine::Collider* collider) const;

    engine::Ref<Actor_Camera> camera_;
    std::array<engine::RaycastHit, kMaxHits> spherecastHits_;
    std::vector<engine::Ref<ModuleObject>> newObjectsInRange_;
    std::vector<engine::Ref<ModuleObject>> objectsInRange_;
    engine::Ref<ModuleObject> targetModuleObject_;
};
