#pragma once
// The older family member's animator: run and suck-up flags from its brain's states, the
// escape trigger, and the weight of the "SuckUp" layer following the vacuum.
#include "actors/framework/actor_behaviour.h"
#include "ai/older/actor_ai_base.h"
#include "engine/animation/animator.h"
#include "engine/math/animation_curve.h"

class Actor_AI_Family;
class Actor_CollectFamily;
class Vacuumable_SlimeFam;

class Actor_Animation_Family : public ActorBehaviour {
    ENGINE_TYPE(Actor_Animation_Family, ActorBehaviour)
  public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;
    engine::AnimationCurve _vacuumWeightCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float _weightChangeDuration = 0.25f;

    float currentLayerWeight() const { return _currentLayerWeight; }
    float targetLayerWeight() const { return _targetLayerWeight; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void CheckVacuumStatus();
    void UpdateLayerWeight();
    void StateChangeReceived(Actor_AI_Base::ActorState state);
    void VentEscapeReceived();

  private:
    engine::Ref<Actor_AI_Family> _ai;
    engine::Ref<Actor_CollectFamily> _collect;
    float _currentLayerWeight = 0.0f;
    float _targetLayerWeight = 0.0f;
};
