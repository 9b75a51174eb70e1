/*
 * Counts down while an actor is inside, plays one random entry when the time is up, then draws the
 * next cooldown. The enter and exit handlers only set a flag, and Update does the timing and
 * firing. The time left survives an exit, so a return resumes it and does not start afresh.
 */
#include "world/spooky/spooky_event_stay_trigger.h"

#include <utility>

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(SpookyEvent_StayTrigger);

void SpookyEvent_StayTrigger::EventParameters::Serialize(engine::Archive& a) {
    a("activateTriggers", activateTriggers);
    a("animationOnActivate", animationOnActivate);
    a("particles", particles);
    a("spawnPrefab", spawnPrefab);
    a("spawnPosition", spawnPosition);
}

void SpookyEvent_StayTrigger::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_spookyEvents", _spookyEvents);
    a("_cooldownRange", _cooldownRange);
}

void SpookyEvent_StayTrigger::Start() {
    SpookyEvent::Start();
    // A range written the wrong way round is meant as the same range.
    if (_cooldownRange.x > _cooldownRange.y) std::swap(_cooldownRange.x, _cooldownRange.y);
    // Must follow the swap, since the draw expects the lower bound first.
    ResetTimer();
}

void SpookyEvent_StayTrigger::ResetTimer() {
    _cooldownTimer = engine::Random::Range(_cooldownRange.x, _cooldownRange.y);
}

void SpookyEvent_StayTrigger::EnterTriggerReceived(TriggerObject*) {
    _inTrigger = true;
}

void SpookyEvent_StayTrigger::ExitTriggerReceived(TriggerObject*) {
    _inTrigger = false;
}

void SpookyEvent_StayTrigger::Update() {
    if (!_inTrigger) return;
    // The target is -1 because zero still counts as waiting: a countdown that stopped at 0 would
    // never fire. With 0.01 left and a frame of 0.02 the timer becomes -0.01, and the next update
    // fires.
    if (_cooldownTimer >= 0.0f) {
        _cooldownTimer = engine::Mathf::MoveTowards(_cooldownTimer, -1.0f, engine::Time::deltaTime());
        return;
    }
    ActivateEvent();
    ResetTimer();
}

void SpookyEvent_StayTrigger::ActivateEvent() {
    // Checked before the draw, which needs at least one entry. Update comes back here after each
    // cooldown, so the flag keeps the warning to one per component.
    if (_spookyEvents.empty()) {
        if (!_emptyLogged)
            engine::Log::Warning("SpookyEvent_StayTrigger on \"{}\": no events to play",
                                 gameObject() ? gameObject()->name() : std::string());
        _emptyLogged = true;
        return;
    }
    LogActivated();
    const auto& e =
        _spookyEvents[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_spookyEvents.size())))];
    Orvak::Common::GameEvents::GameEventManager::Execute(e.activateTriggers);
    // Each part of an entry is optional, so a missing tween or burst does not stop the others.
    if (e.animationOnActivate) e.animationOnActivate->Play(true);
    Spawn(e.spawnPrefab.get(), e.spawnPosition.get());
    if (e.particles) e.particles->Play();
}
