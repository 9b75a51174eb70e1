#pragma once
// Runs its trigger list each time it is enabled: a scare that pops out of a searchable fires as
// its object is switched on.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_OnEnable : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_OnEnable, engine::Behaviour)
  public:
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventTriggers;

    void OnEnable() override;
    void Serialize(engine::Archive& a) override;
};
