#pragma once
// A scare at a closed door: most often only the alternate list (knocking behind it), else the
// main list and the tween (the door creaks). Quiet while the door is open or missing.
#include <vector>

#include "world/doors/interactable_door.h"
#include "world/spooky/spooky_event_animation_triggers.h"

class SpookyEvent_Doors : public SpookyEvent_AnimationTriggers {
    ENGINE_TYPE(SpookyEvent_Doors, SpookyEvent_AnimationTriggers)
  public:
    void EnterTriggerReceived(TriggerObject* trigger) override;
    void ActivateEvent() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<Interactable_Door> _door;
    float _alternateTriggerProbability = 0.75f;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _alternateTriggers;
    bool _neverActivate = false;
};
