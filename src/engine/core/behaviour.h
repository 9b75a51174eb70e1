#pragma once
// A component with frame callbacks. The engine calls them in creation order.
#include <cstdint>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
    ENGINE_TYPE(Behaviour, Component)
  public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this behaviour: its first step runs before this returns. It stops
    // when the behaviour is disabled, deactivated or destroyed.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Calls the named operation after `delay` seconds of scaled time (as a routine).
    void Invoke(std::function<void()> fn, float delay);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnApplicationQuit() {}
    virtual void OnApplicationPause(bool) {}

    void Serialize(Archive& a) override;

    // Where the behaviour stands in its life. Awake runs once; OnEnable and OnDisable come in
    // pairs; Start runs once, before the first Update; OnDestroy runs once, and only after Awake.
    //   Created -> Awoken <-> Enabled -> Started <-> Disabled, and from any of them -> Destroyed
    // (Awoken and Enabled: Start has not run yet; Started and Disabled: it has).
    enum class Life : uint8_t { Created, Awoken, Enabled, Started, Disabled, Destroyed };
    // What moves it; the engine's one way to run the lifecycle callbacks.
    enum class LifeStep : uint8_t {
        Activate,    // the object is active: Awake if not yet, then OnEnable if enabled
        Deactivate,  // OnDisable if enabled, and its routines stop
        Start,       // Start, if enabled and not started yet
        Destroy,     // Deactivate, then OnDestroy if it was awoken; nothing runs after
    };
    Life life() const { return life_; }
    // Start has run (and the behaviour is not destroyed).
    bool started() const { return life_ == Life::Started || life_ == Life::Disabled; }
    void Advance(LifeStep step);

  private:
    friend class World;
    bool enabled_ = true;
    Life life_ = Life::Created;
};

}  // namespace engine
