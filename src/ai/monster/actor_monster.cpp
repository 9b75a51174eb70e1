#include "ai/monster/actor_monster.h"

#include "ai/monster/actor_monster_ai.h"
#include "engine/core/archive.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Actor_Monster);

namespace {
const engine::StaticResetRegistrar g_reset("Actor_Monster", [] { Actor_Monster::Reset(); });
}  // namespace

void Actor_Monster::ChangePhase(MonsterPhaseData2* newPhase) {
    currentMonsterPhase_ = newPhase;
    changeMonsterPhaseEvent.Invoke(newPhase);
}

void Actor_Monster::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    monster = actor;
    if (!_monsterPhases.empty()) currentMonsterPhase_ = _monsterPhases[0];
    _monsterAI = GetBehaviour<Actor_MonsterAI>();
}

void Actor_Monster::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    if (!_monsterPhases.empty()) ChangePhase(_monsterPhases[0].get());
}

void Actor_Monster::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_monsterPhases", _monsterPhases);
    a("_transformTriggerMode", _transformTriggerMode);
    a("_vacuumable", _vacuumable);
}
