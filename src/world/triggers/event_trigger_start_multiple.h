#pragma once
// Runs its trigger list once, when it first runs.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_StartMultiple : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_StartMultiple, engine::Behaviour)
  public:
    void Start() override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventTriggers;
};
