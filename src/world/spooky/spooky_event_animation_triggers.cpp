/*
 * Adds three effects to a fired scare, in this order: game event triggers, an animation and a
 * spawned template. The animation and the spawn are each skipped when their references are not
 * set.
 */
#include "world/spooky/spooky_event_animation_triggers.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(SpookyEvent_AnimationTriggers);

void SpookyEvent_AnimationTriggers::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_activateTriggers", _activateTriggers);
    a("_animationOnActivate", _animationOnActivate);
    a("_spawnPrefab", _spawnPrefab);
    a("_spawnPosition", _spawnPosition);
}

void SpookyEvent_AnimationTriggers::ActivateEvent() {
    // The base call marks the event as triggered and logs it; without it, every entry would draw
    // again.
    SpookyEvent::ActivateEvent();
    Orvak::Common::GameEvents::GameEventManager::Execute(_activateTriggers);
    if (_animationOnActivate) _animationOnActivate->Play(true);
    Spawn(_spawnPrefab.get(), _spawnPosition.get());
}
