/*
 * Counts entries into one place's volume down from a drawn number and raises the place's event
 * when the count runs out. Activate opens the place for counting, and the last counted entry,
 * Deactivate or Transition closes it. Transition also draws the next number, so a place that is
 * used later starts with a new count.
 */
#include "world/wandering/wandering_prop_location.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(WanderingPropLocation);

int WanderingIntRange::Draw() const {
    // The engine's integer range excludes max and gives min when it is empty.
    return engine::Random::Range(min, max);
}

void WanderingIntRange::Serialize(engine::Archive& a) {
    a("min", min);
    a("max", max);
}

void WanderingPropLocation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_trigger", _trigger);
    a("_triggerCountRange", _triggerCountRange);
    a("_transitionTriggers", _transitionTriggers);
}

void WanderingPropLocation::Start() {
    if (_trigger) {
        _trigger->triggerEvent.AddListener(this, &WanderingPropLocation::EnterTriggerReceived);
        _trigger->triggerExitEvent.AddListener(this, &WanderingPropLocation::ExitTriggerReceived);
    }
    // A reset may have drawn the count before Start runs, and that draw is kept.
    if (!_counted) ResetLocationTriggerCount();
}

void WanderingPropLocation::ResetLocationTriggerCount() {
    _triggerCount = _triggerCountRange.Draw();
    _counted = true;
}

void WanderingPropLocation::Activate() {
    _isActive = true;
    gameObject()->SetActive(true);
}

void WanderingPropLocation::Deactivate() {
    _isActive = false;
    gameObject()->SetActive(false);
}

void WanderingPropLocation::Transition() {
    _isActive = false;
    PlaySoundEffects();
    gameObject()->SetActive(false);
    ResetLocationTriggerCount();
}

void WanderingPropLocation::PlaySoundEffects() {
    Orvak::Common::GameEvents::GameEventManager::Execute(_transitionTriggers);
}

void WanderingPropLocation::EnterTriggerReceived(TriggerObject*) {
    if (!_isActive) return;
    engine::Log::Info("Entered {}Trigger Zone", gameObject()->name());
    // From 2, the first entry leaves 1 and returns, and the second reaches 0 and goes on. A drawn
    // 0 stays 0, so it fires on the first entry just as 1 does.
    if (_triggerCount > 0) --_triggerCount;
    if (_triggerCount != 0) return;
    // Closed before the event goes out, so a listener that activates the place again is not undone
    // here.
    _isActive = false;
    wanderingPropTriggeredEvent.Invoke();
}

void WanderingPropLocation::ExitTriggerReceived(TriggerObject*) {}
