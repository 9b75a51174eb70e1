/*
 * Filters entries at a door, then makes one random draw that picks between two outcomes.
 * ActivateEvent calls SpookyEvent directly, so the parent class's own ActivateEvent does not run.
 */
#include "world/spooky/spooky_event_doors.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(SpookyEvent_Doors);

using Orvak::Common::GameEvents::GameEventManager;

void SpookyEvent_Doors::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("_alternateTriggerProbability", _alternateTriggerProbability);
    a("_alternateTriggers", _alternateTriggers);
    a("_neverActivate", _neverActivate);
}

void SpookyEvent_Doors::EnterTriggerReceived(TriggerObject* trigger) {
    if (!_door || _door->open || _neverActivate) return;
    SpookyEvent::EnterTriggerReceived(trigger);
}

void SpookyEvent_Doors::ActivateEvent() {
    SpookyEvent::ActivateEvent();
    // With the default 0.75, a draw of 0.75 still takes the alternates, while 0.8 goes on to the
    // main list.
    if (Draw() <= _alternateTriggerProbability) {
        GameEventManager::Execute(_alternateTriggers);
        return;
    }
    GameEventManager::Execute(_activateTriggers);
    if (_animationOnActivate) _animationOnActivate->Play(true);
}
