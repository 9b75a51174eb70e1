/*
 * Hands its list to the game event manager on each enable, with no once-only guard, so switching
 * the object off and on repeats the events.
 */
#include "world/triggers/event_trigger_on_enable.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(EventTrigger_OnEnable);

void EventTrigger_OnEnable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_eventTriggers", _eventTriggers);
}

void EventTrigger_OnEnable::OnEnable() {
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
}
