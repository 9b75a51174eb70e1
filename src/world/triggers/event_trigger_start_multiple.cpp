/*
 * Fires a list of game events from Start, so enabling the component again later does not repeat
 * them, unlike a trigger tied to OnEnable.
 */
#include "world/triggers/event_trigger_start_multiple.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(EventTrigger_StartMultiple);

void EventTrigger_StartMultiple::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_eventTriggers", _eventTriggers);
}

void EventTrigger_StartMultiple::Start() {
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
}
