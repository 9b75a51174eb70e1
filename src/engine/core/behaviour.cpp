/*
 * Runs a behaviour's callbacks as a state machine. Changes to the enabled flag and the engine's
 * steps both go through Advance, which checks the current state, moves to the next and then makes
 * the callback. Routines are handed to the current engine with this behaviour as owner, so
 * deactivation can stop them together.
 */
#include "engine/core/behaviour.h"

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Behaviour);

Behaviour::~Behaviour() = default;

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy() && !destroyRequested();
}

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object Activate returns early, so the flag is only remembered until the
    // object becomes active.
    Advance(enabled ? LifeStep::Activate : LifeStep::Deactivate);
}

void Behaviour::Advance(LifeStep step) {
    if (life_ == Life::Destroyed) return;
    switch (step) {
        case LifeStep::Activate: {
            if (!gameObject() || !gameObject()->activeInHierarchy()) return;
            if (life_ == Life::Created) {
                // The state changes before the callback, so a nested Advance from inside Awake
                // cannot run Awake twice.
                life_ = Life::Awoken;
                Awake();
                // Awake may have destroyed or deactivated it.
                if (life_ != Life::Awoken || !gameObject() || !gameObject()->activeInHierarchy() ||
                    destroyRequested())
                    return;
            }
            if (!enabled_ || (life_ != Life::Awoken && life_ != Life::Disabled)) return;
            // Awoken means Start is still due, so it is queued; Disabled means it has run, so the
            // state returns straight to Started.
            const bool starts = life_ == Life::Awoken;
            life_ = starts ? Life::Enabled : Life::Started;
            OnEnable();
            if (starts) Engine::Current().world().QueueStart(this);
            return;
        }
        case LifeStep::Deactivate:
            if (life_ == Life::Enabled || life_ == Life::Started) {
                life_ = life_ == Life::Enabled ? Life::Awoken : Life::Disabled;
                OnDisable();
            }
            // Outside the test above, because Awake can start routines on a behaviour that was
            // never enabled.
            StopAllCoroutines();
            return;
        case LifeStep::Start:
            // Rechecked because the behaviour may have been disabled, or started through another
            // queue entry, since it was queued.
            if (life_ != Life::Enabled || !isActiveAndEnabled()) return;
            life_ = Life::Started;
            Start();
            return;
        case LifeStep::Destroy: {
            Advance(LifeStep::Deactivate);
            if (life_ == Life::Destroyed) return;  // its OnDisable destroyed it already
            const bool awoken = life_ != Life::Created;
            life_ = Life::Destroyed;
            if (awoken) OnDestroy();
            return;
        }
    }
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().routines().Start(std::move(routine), this);
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    Engine::Current().routines().Stop(routine);
}

void Behaviour::StopAllCoroutines() {
    if (Engine::HasCurrent()) Engine::Current().routines().StopAll(this);
}

namespace {
// fn is taken by value so that the coroutine frame keeps it alive through the wait.
Routine InvokeAfter(std::function<void()> fn, float delay) {
    co_await WaitForSeconds{delay};
    fn();
}
}  // namespace

void Behaviour::Invoke(std::function<void()> fn, float delay) {
    StartCoroutine(InvokeAfter(std::move(fn), delay));
}

void Behaviour::Serialize(Archive& a) {
    a("enabled", enabled_);
}

}  // namespace engine
