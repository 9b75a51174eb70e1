#include "ai/monster/actor_monster_ai.h"

#include "engine/core/startup_hooks.h"

namespace {
Orvak::Common::Utility::SecureEvent<> g_ateCupcakeEvent;
const engine::StaticResetRegistrar g_reset("Actor_MonsterAI", [] { g_ateCupcakeEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_MonsterAI::ateCupcakeEvent() {
    return g_ateCupcakeEvent;
}
