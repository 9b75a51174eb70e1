#pragma once
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_info.h"
#include "engine/core/behaviour.h"

// A scene component that reports its game event: a diagnostic for designers.
class StepListener : public engine::Behaviour {
    ENGINE_TYPE(StepListener, engine::Behaviour)
  public:
    engine::Ref<Orvak::Common::GameEvents::GameEventData> gameEvent;

    void Start() override;
    void FootstepTest(const Orvak::Common::GameEvents::GameEventInfo& info);
    void Serialize(engine::Archive& a) override;
};
