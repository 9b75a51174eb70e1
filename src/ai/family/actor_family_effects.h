#pragma once
// A family member's effects: a slime trail while it runs, panic particles while it cowers and a
// slime burst as it comes out of the furniture.
#include "actors/framework/actor_behaviour.h"
#include "ai/family/actor_family_ai.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/render/particle_burst.h"
#include "engine/render/trail_renderer.h"

class Actor_FamilyEffects : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilyEffects, ActorBehaviour)
  public:
    static constexpr float kBurstLife = 2.0f;

    engine::Ref<engine::TrailRenderer> _trailFX;
    engine::Ref<engine::ParticleBurst> _panicFX;
    engine::Ref<engine::Template> _slimeTransformPrefab;

    bool isEmitting() const { return _isEmitting; }
    bool isPanicking() const { return _isPanicking; }

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

  private:
    void ChangeStateReceived(Actor_FamilyAI::FamilyState state);
    void SetTrail(bool on);
    void SetPanic(bool on);

    engine::Ref<Actor_FamilyAI> _ai;
    bool _isEmitting = false;
    bool _isPanicking = false;
};
