#pragma once
// A family member's animation: the brain's states set the animator's triggers, the "SuckUp"
// layer fades in once the vacuuming completes, and the member freezes under pausing popups and
// cinematics.
#include "actors/framework/actor_behaviour.h"
#include "ai/family/actor_family_ai.h"
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/math/animation_curve.h"

class Vacuumable_SlimeFam;

class Actor_FamilyAnimation : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilyAnimation, ActorBehaviour)
  public:
    static constexpr const char* kSuckUpLayer = "SuckUp";

    engine::Ref<engine::Animator> _animator;
    engine::AnimationCurve _vacuumWeightCurve;
    float _weightChangeDuration = 0.25f;
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;

    float currentVacuumLayerWeight() const { return _currentVacuumLayerWeight; }
    float targetVacuumLayerWeight() const { return _targetVacuumLayerWeight; }

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ChangeStateReceived(Actor_FamilyAI::FamilyState state);

    engine::Ref<Actor_FamilyAI> _familyAI;
    float _currentVacuumLayerWeight = 0.0f;
    float _targetVacuumLayerWeight = 0.0f;
};
