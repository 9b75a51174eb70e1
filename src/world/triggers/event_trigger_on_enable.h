#pragma once
// Runs its trigger list each time it is enabled (the object switched on included).
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_OnEnable : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_OnEnable, engine::Behaviour)
  public:
    void OnEnable() override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventTriggers;
};
