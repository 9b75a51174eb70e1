#pragma once
// Runs its trigger list from an interface button bound to "TriggerEvents".
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"

class EventTrigger_UIButton : public engine::Behaviour {
    ENGINE_TYPE(EventTrigger_UIButton, engine::Behaviour)
  public:
    void TriggerEvents();
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _triggers;
};
