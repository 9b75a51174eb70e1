#pragma once
// Runs its trigger list each time it is really disabled, then switches its own object off. A
// disable that comes from destroying it or its object, or unloading its scene, runs nothing:
// teardown must not play sounds or pay coins.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_OnDisable : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_OnDisable, engine::Behaviour)
  public:
    void OnDisable() override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventTriggers;
};
