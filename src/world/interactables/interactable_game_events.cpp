/*
 * Runs the trigger list on every use, or on the first alone when so set, with its own record of
 * use in place of the base's.
 */
#include "world/interactables/interactable_game_events.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_GameEvents);

void Interactable_GameEvents::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_triggerOnlyOnce", _triggerOnlyOnce);
}

void Interactable_GameEvents::Interact(Actor*) {
    if (_triggerOnlyOnce && _triggered) return;
    _triggered = true;
    // Set by hand because the base Interact, which normally sets it, is not called.
    _gameEventsTriggered = true;
    Orvak::Common::GameEvents::GameEventManager::Execute(_gameEventTriggers);
}
