/*
 * Turns the state events of Actor_FamilyAI into animator triggers as they arrive, while a
 * per-frame update sets the playback speed and the weight of the suck-up layer.
 * AssignActorReferences subscribes to the events, and InitializeBehaviour puts the layer at weight
 * 0. UpdateBehaviour then polls the vacuumable and moves the current weight toward a target of 0
 * or 1.
 */
#include "ai/family/actor_family_animation.h"

#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_FamilyAnimation);

using FS = Actor_FamilyAI::FamilyState;

void Actor_FamilyAnimation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_animator", _animator);
    a("_vacuumWeightCurve", _vacuumWeightCurve);
    a("_weightChangeDuration", _weightChangeDuration);
    a("_vacuumable", _vacuumable);
}

void Actor_FamilyAnimation::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    _familyAI = GetBehaviour<Actor_FamilyAI>();
    // Without an AI on the actor no triggers are set, but the per-frame update still works.
    if (auto* ai = _familyAI.get())
        ai->changeStateEvent.AddListener(this, &Actor_FamilyAnimation::ChangeStateReceived);
}

void Actor_FamilyAnimation::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    if (auto* a = _animator.get())
        if (const int layer = a->GetLayerIndex(kSuckUpLayer); layer >= 0) a->SetLayerWeight(layer, 0.0f);
}

void Actor_FamilyAnimation::ChangeStateReceived(FS state) {
    auto* a = _animator.get();
    if (!a) return;
    switch (state) {
        case FS::Screaming:
            a->SetTrigger("Scream");
            break;
        case FS::RunningAway:
            a->SetTrigger("RunAway");
            break;
        case FS::Cowering:
            a->SetTrigger("Shake");
            break;
        case FS::SuckingUp:
            a->SetTrigger("SuckUpStart");
            break;
        case FS::SpawningFromObject:
            break;
    }
}

void Actor_FamilyAnimation::UpdateBehaviour() {
    auto* a = _animator.get();
    if (!a) return;
    using Sub = GameState::GameplaySubstate;
    const bool running =
        GameState::gameState == GameState::State::Gameplay &&
        (GameState::gameplaySubstate == Sub::FreeRoam || GameState::gameplaySubstate == Sub::UINoPause);
    // Speed 0 holds the current pose; the rest of the update still runs, so the layer weight is
    // kept up to date.
    a->setSpeed(running ? 1.0f : 0.0f);
    // The target is rebuilt each frame, so the layer fades out again if the vacuumable goes away
    // or stops reporting completion.
    _targetVacuumLayerWeight = 0.0f;
    if (auto* v = _vacuumable.get(); v && v->vacuumComplete()) {
        _targetVacuumLayerWeight = 1.0f;
        a->SetTrigger("SuckUpComplete");
    }
    // With the default duration of 0.25 s, a frame of 0.05 s moves the weight by 0.2, so a full
    // fade takes five such frames.
    const float dt = engine::Time::deltaTime();
    // A duration of 0 or less reaches the target at once.
    _currentVacuumLayerWeight =
        _weightChangeDuration > 0.0f
            ? engine::Mathf::MoveTowards(_currentVacuumLayerWeight, _targetVacuumLayerWeight,
                                         dt / _weightChangeDuration)
            : _targetVacuumLayerWeight;
    // A negative index means the controller has no such layer; the weight is tracked all the same.
    if (const int layer = a->GetLayerIndex(kSuckUpLayer); layer >= 0)
        a->SetLayerWeight(layer, _currentVacuumLayerWeight);
}
