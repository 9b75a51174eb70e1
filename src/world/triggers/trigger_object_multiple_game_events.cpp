/*
 * Adds game events to the base volume's trigger and reset steps. The base runs first in both, so
 * the record of triggered actors is up to date when the events go out.
 */
#include "world/triggers/trigger_object_multiple_game_events.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(TriggerObject_MultipleGameEvents);

using Orvak::Common::GameEvents::GameEventManager;

void TriggerObject_MultipleGameEvents::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameEventsToTrigger", _gameEventsToTrigger);
    a("_gameEventsOnReset", _gameEventsOnReset);
}

void TriggerObject_MultipleGameEvents::TriggerAction(Actor* actor) {
    TriggerObject::TriggerAction(actor);
    GameEventManager::Execute(_gameEventsToTrigger);
}

// On an ordinary exit, ResetTrigger gets here only if the volume is resettable and the actor is on
// record.
void TriggerObject_MultipleGameEvents::ResetAction(Actor* actor) {
    TriggerObject::ResetAction(actor);
    GameEventManager::Execute(_gameEventsOnReset);
}
