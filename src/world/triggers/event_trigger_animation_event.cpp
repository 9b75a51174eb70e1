/*
 * Lets an animation clip run a list of game events by calling a method by name.
 */
#include "world/triggers/event_trigger_animation_event.h"

#include "common/game_events/game_event_manager.h"
#include "engine/animation/animation_event_registry.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(EventTrigger_AnimationEvent);

// Binds the name to the method during static initialisation. Clips refer to the string, so
// changing it cuts off those that use the old name.
static const engine::AnimationEventRegistrar<EventTrigger_AnimationEvent> kExecuteEvent(
    "ExecuteEvent", &EventTrigger_AnimationEvent::ExecuteEvent);

void EventTrigger_AnimationEvent::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_eventTriggers", _eventTriggers);
}

void EventTrigger_AnimationEvent::ExecuteEvent() {
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventTriggers);
}
