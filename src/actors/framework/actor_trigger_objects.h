#pragma once
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "engine/physics/box_collider.h"
#include "world/triggers/trigger_object.h"

// Overlaps the actor's box with the "Trigger" layer each frame and tells each volume when the
// actor comes in, stays and leaves.
class Actor_TriggerObjects : public ActorBehaviour {
    ENGINE_TYPE(Actor_TriggerObjects, ActorBehaviour)
  public:
    engine::Ref<engine::BoxCollider> boxCollider;

    // The volumes the actor was inside at the end of the previous frame, in the order found.
    const std::vector<engine::Ref<TriggerObject>>& currentObjects() const { return currentObjects_; }

    void UpdateBehaviour() override;
    void FixedUpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    static bool Contains(const std::vector<engine::Ref<TriggerObject>>& set, const TriggerObject* t);

    std::vector<engine::Ref<TriggerObject>> overlappedObjects_;
    std::vector<engine::Ref<TriggerObject>> currentObjects_;
};
