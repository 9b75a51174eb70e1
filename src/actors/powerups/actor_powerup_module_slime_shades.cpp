/*
 * Wraps the base countdown in a pair of static events, on at Init and off at PowerupEnd. Being
 * static, they can be subscribed to while no module exists, and the reset hook drops their
 * listeners.
 */
#include "actors/powerups/actor_powerup_module_slime_shades.h"

#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_PowerupModule_SlimeShades);

namespace {
Orvak::Common::Utility::SecureEvent<> g_shadesOnEvent;
Orvak::Common::Utility::SecureEvent<> g_shadesOffEvent;
const engine::StaticResetRegistrar g_reset("Actor_PowerupModule_SlimeShades", [] {
    g_shadesOnEvent.RemoveAllListeners();
    g_shadesOffEvent.RemoveAllListeners();
});
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_PowerupModule_SlimeShades::shadesOnEvent() {
    return g_shadesOnEvent;
}

Orvak::Common::Utility::SecureEvent<>& Actor_PowerupModule_SlimeShades::shadesOffEvent() {
    return g_shadesOffEvent;
}

void Actor_PowerupModule_SlimeShades::Init() {
    Actor_PowerupModule::Init();
    shadesOnEvent().Invoke();
}

void Actor_PowerupModule_SlimeShades::PowerupEnd() {
    // Raised before the base call, whose end event makes Actor_Powerups destroy this module.
    shadesOffEvent().Invoke();
    Actor_PowerupModule::PowerupEnd();
}
