#pragma once
// A volume on the "Trigger" layer that actors enter and leave. The actor's trigger scanner calls
// Trigger when the actor comes in, UpdateInTrigger while it stays and ResetTrigger when it leaves.
#include <vector>

#include "actors/framework/actor.h"
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class TriggerObject;

class TriggerObjectEvent : public Orvak::Common::Utility::SecureEvent<TriggerObject*> {};

class TriggerObject : public engine::Behaviour {
    ENGINE_TYPE(TriggerObject, engine::Behaviour)
  public:
    TriggerObjectEvent triggerEvent;
    TriggerObjectEvent triggerExitEvent;

    virtual bool CanTrigger(Actor* actor);
    virtual void UpdateInTrigger(Actor* actor);
    virtual void TriggerAction(Actor* actor);
    virtual void ResetAction(Actor* actor);

    void Trigger(Actor* actor);
    void ResetTrigger(Actor* actor);
    void ForceReset() { ResetAction(nullptr); }

    bool resettable() const { return _resettable; }
    void SetResettable(bool resettable) { _resettable = resettable; }
    Actor* lastActor() const { return _actor.get(); }
    bool HasTriggered(const Actor* actor) const;

    void Serialize(engine::Archive& a) override;

  protected:
    bool _resettable = true;
    // Actors that have triggered and not been reset; few at a time, so a list.
    std::vector<engine::Ref<Actor>> _triggeredActors;
    engine::Ref<Actor> _actor;
};
