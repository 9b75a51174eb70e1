#include "ai/monster/actor_monster_ai.h"

#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_MonsterAI);

namespace {
Orvak::Common::Utility::SecureEvent<> g_ateCupcakeEvent;
const engine::StaticResetRegistrar g_reset("Actor_MonsterAI", [] { g_ateCupcakeEvent.RemoveAllListeners(); });
}  // namespace

Orvak::Common::Utility::SecureEvent<>& Actor_MonsterAI::ateCupcakeEvent() {
    return g_ateCupcakeEvent;
}

const char* Actor_MonsterAI::StateName(MonsterState state) {
    static constexpr const char* kNames[] = {
        "Hidden",       "SpawningFromObject", "PatrollingToPoint", "LookingAround",   "SawPlayer",
        "Charging",     "GoingToSound",       "EatingPlayer",      "GoingForCupcake", "EatingCupcake",
        "CupcakeDazed", "MovingToVent",       "EnteringVent",      "ExitingVent"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 14 ? kNames[i] : "Unknown";
}

void Actor_MonsterAI::ChangeState(MonsterState newState) {
    currentState_ = newState;
    if (newState == MonsterState::PatrollingToPoint) hasPatrolled_ = true;
    changeStateEvent.Invoke(newState);
}

void Actor_MonsterAI::SpawnMonster(const glm::vec3&, const glm::vec3&) {
    if (currentState_ != MonsterState::Hidden) return;
    ChangeState(MonsterState::SpawningFromObject);
}
