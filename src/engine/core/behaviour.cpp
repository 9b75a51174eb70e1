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
    auto* go = gameObject();
    if (!go || !go->activeInHierarchy()) return;
    if (enabled) {
        if (!awoken_) {
            awoken_ = true;
            Awake();
        }
        if (!enabledCalled_ && enabled_) {
            enabledCalled_ = true;
            OnEnable();
            if (!started_) Engine::Current().world().QueueStart(this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        OnDisable();
        StopAllCoroutines();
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
