#pragma once
// Runs its trigger list from an animation event ("ExecuteEvent") or a call.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_AnimationEvent : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_AnimationEvent, engine::Behaviour)
  public:
    void ExecuteEvent();
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventTriggers;
};
