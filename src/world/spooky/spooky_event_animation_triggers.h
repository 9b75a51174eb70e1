#pragma once
// A scare that runs its trigger list, plays a tween from its start and spawns a template.
#include <vector>

#include "common/animation/simpler_animation.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset.h"
#include "engine/core/transform.h"
#include "world/spooky/spooky_event.h"

class SpookyEvent_AnimationTriggers : public SpookyEvent {
    ENGINE_TYPE(SpookyEvent_AnimationTriggers, SpookyEvent)
  public:
    void ActivateEvent() override;
    void Serialize(engine::Archive& a) override;

    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _activateTriggers;
    engine::Ref<SimplerAnimation> _animationOnActivate;
    engine::Ref<engine::Template> _spawnPrefab;
    engine::Ref<engine::Transform> _spawnPosition;
};
