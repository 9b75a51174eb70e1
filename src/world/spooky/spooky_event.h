#pragma once
// A scare fired with a probability when an actor enters its volume: once per scene load, or on
// every entry with `_debug`. The kinds say what firing does.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/triggers/trigger_object.h"

namespace engine {
class Template;
class Transform;
}  // namespace engine

class SpookyEvent : public engine::Behaviour {
    ENGINE_TYPE(SpookyEvent, engine::Behaviour)
  public:
    // Listens to the volume.
    void Start() override;
    virtual void ExitTriggerReceived(TriggerObject* trigger);
    virtual void EnterTriggerReceived(TriggerObject* trigger);
    virtual void ActivateEvent();

    bool eventTriggered() const { return _eventTriggered; }
    void Serialize(engine::Archive& a) override;

    // A uniform number in [0, 1] from the engine's seeded random; tests queue the next draws in
    // `forcedDraws`, taken first to last.
    static float Draw();
    static inline std::vector<float> forcedDraws;

    bool _debug = false;
    bool _triggerOnce = false;  // editor flag; every event fires at most once anyway
    float _triggerProbability = 0.0f;
    engine::Ref<TriggerObject> _trigger;
    int _triggerCount = 0;  // editor field

  protected:
    // Instantiates the template at the point, unrotated; nothing when either is missing.
    static void Spawn(engine::Template* prefab, engine::Transform* at);
    // The log line of each firing, which the runs and tests look for.
    void LogActivated() const;

    bool _eventTriggered = false;
};
