/*
 * Turns entries into a trigger volume into a random draw and, on a hit, into ActivateEvent.
 * Derived kinds override ActivateEvent and call the base version, which sets the flag that stops
 * further draws.
 */
#include "world/spooky/spooky_event.h"

#include "engine/core/archive.h"
#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"

ENGINE_REGISTER_TYPE(SpookyEvent);

namespace {
// The queue is static and outlives any scene, so it is emptied on a static reset to keep leftover
// forced draws out of the next run.
const engine::StaticResetRegistrar g_reset("SpookyEvent", [] { SpookyEvent::forcedDraws.clear(); });
}  // namespace

void SpookyEvent::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_debug", _debug);
    a("_triggerOnce", _triggerOnce);
    a("_triggerProbability", _triggerProbability);
    a("_trigger", _trigger);
    a("_triggerCount", _triggerCount);
}

float SpookyEvent::Draw() {
    if (forcedDraws.empty()) return engine::Random::value();
    const float v = forcedDraws.front();
    forcedDraws.erase(forcedDraws.begin());
    return v;
}

void SpookyEvent::Start() {
    if (!_trigger) return;
    _trigger->triggerEvent.AddListener(this, &SpookyEvent::EnterTriggerReceived);
    _trigger->triggerExitEvent.AddListener(this, &SpookyEvent::ExitTriggerReceived);
}

void SpookyEvent::ExitTriggerReceived(TriggerObject*) {}

void SpookyEvent::EnterTriggerReceived(TriggerObject*) {
    if (_debug) {
        ActivateEvent();
        return;
    }
    // Only a hit sets this flag. After a miss, the next entry draws again.
    if (_eventTriggered) return;
    const float draw = Draw();
    engine::Log::Info("SpookyEvent: {} drew {:.3f} against {:.2f}",
                      gameObject() ? gameObject()->name() : std::string(), draw, _triggerProbability);
    // A draw of 0.25 against 0.30 fires, and 0.31 does not. With a probability of 1 every draw in
    // [0, 1] fires.
    if (draw <= _triggerProbability) ActivateEvent();
}

void SpookyEvent::ActivateEvent() {
    _eventTriggered = true;
    LogActivated();
}

void SpookyEvent::LogActivated() const {
    engine::Log::Info("SpookyEvent: {} activated", gameObject() ? gameObject()->name() : std::string());
}

void SpookyEvent::Spawn(engine::Template* prefab, engine::Transform* at) {
    if (!prefab || !at) return;
    // glm::quat takes w first, so this is the identity rotation.
    engine::Engine::Current().scenes().Instantiate(prefab->path(), at->position(), glm::quat(1, 0, 0, 0));
}
