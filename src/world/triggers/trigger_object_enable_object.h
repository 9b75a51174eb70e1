#pragma once
// Switches a target object with a volume: on while an actor is inside (or off, with
// `_enableInTrigger` cleared), and to `_enableOnStart` when it first runs.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "world/triggers/trigger_object.h"

class TriggerObject_EnableObject : public engine::Behaviour {
    ENGINE_TYPE(TriggerObject_EnableObject, engine::Behaviour)
  public:
    void Start() override;
    void EnterTriggerReceived(TriggerObject* trigger);
    void ExitTriggerReceived(TriggerObject* trigger);
    void Serialize(engine::Archive& a) override;

    engine::Ref<TriggerObject> _triggerObject;
    engine::Ref<engine::GameObject> _targetObject;
    bool _enableOnStart = false;
    bool _enableInTrigger = true;

  private:
    void SetTarget(bool active);
};
