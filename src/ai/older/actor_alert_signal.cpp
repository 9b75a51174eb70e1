/*
 * Shows an effect object for a set time when the brain enters Pursuing. The brain's state event
 * reaches StateChangedReceived, which starts a routine that turns the effect on, counts _timer
 * down and turns it off again. The handle in _alertFXRoutine tells whether an alert is showing.
 */
#include "ai/older/actor_alert_signal.h"

#include "ai/older/actor_monster_ai_old.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Actor_AlertSignal);

void Actor_AlertSignal::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_alertFX", _alertFX);
    a("_alertEffectDuration", _alertEffectDuration);
    a("_fxPosition", _fxPosition);
    a("_cooldownDuration", _cooldownDuration);
}

void Actor_AlertSignal::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _ai = GetBehaviour<Actor_MonsterAIOld>();
    if (auto* ai = _ai.get())
        ai->stateChangedEvent.AddListener(this, &Actor_AlertSignal::StateChangedReceived);
}

void Actor_AlertSignal::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
    // Hides an effect that was left active in the scene.
    if (auto* fx = _alertFX.get()) fx->SetActive(false);
}

void Actor_AlertSignal::StateChangedReceived(Actor_AI_Base::ActorState state) {
    if (state == Actor_AI_Base::ActorState::Pursuing)
        DisplayAlertEffects();
    else
        _hasAlerted = false;
}

void Actor_AlertSignal::DisplayAlertEffects() {
    if (_alertFXRoutine.running()) return;
    _alertFXRoutine = StartCoroutine(AlertFXRoutine());
}

engine::Routine Actor_AlertSignal::AlertFXRoutine() {
    _hasAlerted = true;
    if (auto* fx = _alertFX.get()) fx->SetActive(true);
    _timer = _alertEffectDuration;
    // With 1.5 s and frames of 0.5 s the starting step leaves 1.0, the next two leave 0.5 and 0,
    // and the third frame after the start hides the effect.
    for (;;) {
        if (_timer > 0.0f) {
            _timer = engine::Mathf::MoveTowards(_timer, -1.0f, engine::Time::deltaTime());
            co_await engine::WaitNextFrame{};
        } else {
            StopAlertEffectsRoutine();
            co_return;
        }
    }
}

void Actor_AlertSignal::StopAlertEffectsRoutine() {
    if (!_alertFXRoutine) return;
    StopCoroutine(_alertFXRoutine);
    _alertFXRoutine = engine::Coroutine();
    if (auto* fx = _alertFX.get()) fx->SetActive(false);
}
