#pragma once
// One place a wandering prop can stand. While active, each actor entering its volume counts
// down `_triggerCount`; at 0 the place goes inactive and tells its group the prop may move.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/triggers/trigger_object.h"

// A designer range of whole numbers, drawn from min to max - 1; an empty range gives min.
struct WanderingIntRange {
    int min = 0;
    int max = 0;
    int Draw() const;
    void Serialize(engine::Archive& a);
};

class WanderingPropLocation : public engine::Behaviour {
    ENGINE_TYPE(WanderingPropLocation, engine::Behaviour)
  public:
    void Start() override;
    // Set `_isActive` and switch the place's object with it.
    void Activate();
    void Deactivate();
    // The prop leaves: inactive, its sounds, its object off, a new count.
    void Transition();
    void ResetLocationTriggerCount();
    void PlaySoundEffects();
    void EnterTriggerReceived(TriggerObject* trigger);
    void ExitTriggerReceived(TriggerObject* trigger);

    bool isActive() const { return _isActive; }
    int triggerCount() const { return _triggerCount; }
    void Serialize(engine::Archive& a) override;

    engine::Ref<TriggerObject> _trigger;
    WanderingIntRange _triggerCountRange;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _transitionTriggers;
    Orvak::Common::Utility::SecureEvent<> wanderingPropTriggeredEvent;

  private:
    int _triggerCount = 0;
    bool _isActive = false;
    bool _counted = false;  // the count was drawn
};
