#include "ai/family/actor_family_ai.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/vacuumable_slime_fam.h"

ENGINE_REGISTER_TYPE(Actor_FamilyAI);

using FS = Actor_FamilyAI::FamilyState;

const char* Actor_FamilyAI::StateName(FamilyState state) {
    static constexpr const char* kNames[] = {"SpawningFromObject", "Screaming", "RunningAway", "Cowering",
                                             "SuckingUp"};
    const int i = static_cast<int>(state);
    return i >= 0 && i < 5 ? kNames[i] : "Unknown";
}

void Actor_FamilyAI::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_navMeshAgent", _navMeshAgent);
    a("_mesh", _mesh);
    a("_spawnHeightCurve", _spawnHeightCurve);
    a("_spawnScaleCurve", _spawnScaleCurve);
    a("_spawnScale", _spawnScale);
    a("_vacuumable", _vacuumable);
    a("_speedRange", _speedRange);
    a("_spawnLength", _spawnLength);
    a("_screamLength", _screamLength);
}

void Actor_FamilyAI::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
}

void Actor_FamilyAI::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
}

void Actor_FamilyAI::UpdateBehaviour() {}

void Actor_FamilyAI::TerminateBehaviour() {
    Super::TerminateBehaviour();
}

void Actor_FamilyAI::SpawnFamilyMember(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition) {
    spawned_ = true;
    _spawnStartPos = objectPosition;
    _spawnEndPos = spawnEndPosition;
    ChangeState(FS::SpawningFromObject);
}

void Actor_FamilyAI::ChangeState(FamilyState newState) {
    currentState_ = newState;
    changeStateEvent.Invoke(newState);
}

engine::Transform* Actor_FamilyAI::PickNewRunPoint() {
    return _currentRunPoint.get();
}

void Actor_FamilyAI::TriggerSpawnFamilyGameEvent() {}

void Actor_FamilyAI::PlayerCaughtReceived() {}

void Actor_FamilyAI::VacuumComplete() {}
