#pragma once
// A volume that also runs one trigger list when an actor triggers it and another when an actor
// leaves it (or on a forced reset, which has no actor).
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "world/triggers/trigger_object.h"

class TriggerObject_MultipleGameEvents : public TriggerObject {
    ENGINE_TYPE(TriggerObject_MultipleGameEvents, TriggerObject)
  public:
    void TriggerAction(Actor* actor) override;
    // The reset list runs even when the actor was not among the triggered ones.
    void ResetAction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _gameEventsToTrigger;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _gameEventsOnReset;
};
