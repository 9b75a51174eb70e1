/*
 * Turns a genuine disable into game events, and filters out disables caused by teardown before
 * anything runs.
 */
#include "world/triggers/event_trigger_on_disable.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(EventTrigger_OnDisable);

void EventTrigger_OnDisable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_eventTriggers", _eventTriggers);
}

void EventTrigger_OnDisable::OnDisable() {
    // Scene unloads and destroys mark the objects before they are disabled.
    if (destroyRequested() || !gameObject() || gameObject()->destroyPendingInHierarchy()) return;
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
    // Disabling only this component leaves its object active, so the object is switched off here,
    // after the triggers have run.
    gameObject()->SetActive(false);
}
