#pragma once
// A scare that runs its trigger list and plays a particle burst.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "engine/render/particle_burst.h"
#include "world/spooky/spooky_event.h"

class SpookyEvent_ParticleTriggers : public SpookyEvent {
    ENGINE_TYPE(SpookyEvent_ParticleTriggers, SpookyEvent)
  public:
    void ActivateEvent() override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _activateTriggers;
    engine::Ref<engine::ParticleBurst> _particles;
};
