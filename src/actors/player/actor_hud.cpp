#include "actors/player/actor_hud.h"

#include "engine/core/startup_hooks.h"

namespace {
Orvak::Common::Utility::SecureEvent<> g_requestAdEvent;
const engine::StaticResetRegistrar g_reset("Actor_Hud", [] { g_requestAdEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_Hud::requestAdEvent() {
    return g_requestAdEvent;
}
