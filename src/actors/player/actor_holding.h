#pragma once
// Carries one holdable in front of the camera; the HUD's context button (or F) throws it forward,
// or sets it down safely when hiding or against geometry. A catch drops it.
#include "actors/framework/actor_behaviour.h"
#include "common/glossa/glossa_data.h"
#include "engine/core/ref.h"

#include <glm/vec3.hpp>

class Actor_Caught;
class Actor_Hide;
class Actor_Hud;
class Holdable;
namespace engine {
class Transform;
}

class Actor_Holding : public ActorBehaviour {
    ENGINE_TYPE(Actor_Holding, ActorBehaviour)
  public:
    engine::Ref<engine::Transform> holdableParent;
    engine::Ref<Orvak::Glossa::GlossaData> dropGlossa;

    Holdable* currentHoldable() const;
    bool IsHolding() const { return currentHoldable() != nullptr; }
    // The held object's run-speed multiplier; 1 with empty hands.
    float speedMultiplier() const;

    bool CanPickUp(Holdable* holdable) const;
    void PickUp(Holdable* holdable);
    bool CanDrop() const { return IsHolding(); }
    void Drop();
    void EnableContextButton();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Hud> hud_;
    engine::Ref<Actor_Hide> hiding_;
    engine::Ref<Actor_Caught> caught_;
    engine::Ref<Holdable> currentHoldable_;
    glm::vec3 parentStartPosition_{0.0f};
    float currentHeight_ = -1.0f;
    float heightVelocity_ = 0.0f;
};
