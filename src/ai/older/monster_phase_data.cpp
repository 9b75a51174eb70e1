/*
 * Archives the tuning values of one phase and, once the asset is loaded, corrects negative
 * durations. Code that reads the listed durations after that step can count on them not being
 * below 0.
 */
#include "ai/older/monster_phase_data.h"

#include <utility>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MonsterPhaseData);

// The strings are the keys in the asset data. Renaming one here without changing the assets leaves
// that field at its default.
void MonsterPhaseData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("transformationPrefab", transformationPrefab);
    a("monsterPhase", monsterPhase);
    a("patrolDuration", patrolDuration);
    a("patrolMoveSpeed", patrolMoveSpeed);
    a("patrolChangeRoomProbability", patrolChangeRoomProbability);
    a("pursuitTimeout", pursuitTimeout);
    a("pursuitMoveSpeed", pursuitMoveSpeed);
    a("scanningDuration", scanningDuration);
    a("scanningMoveSpeed", scanningMoveSpeed);
    a("scanningContinueProbability", scanningContinueProbability);
    a("wanderingDuration", wanderingDuration);
    a("wanderingMoveSpeed", wanderingMoveSpeed);
    a("investigatingDuration", investigatingDuration);
    a("investigationMoveSpeed", investigationMoveSpeed);
    a("investigatingContinueProbability", investigatingContinueProbability);
    a("spawnDuration", spawnDuration);
    a("escapeDuration", escapeDuration);
    a("cupcakeDetectionRadius", cupcakeDetectionRadius);
    a("cupcakeInhaleDistance", cupcakeInhaleDistance);
    a("eatingDuration", eatingDuration);
    a("catchingDuration", catchingDuration);
    a("catchingRange", catchingRange);
}

// Each entry pairs a name for the log with a pointer to the member, so the correction writes into
// the asset itself. The first entry spells out the pair type, from which the type of the whole
// list is deduced. Speeds, probabilities and distances are not checked here.
void MonsterPhaseData::OnLoaded() {
    for (auto& [name, value] : {std::pair<const char*, float*>{"patrolDuration", &patrolDuration},
                                {"pursuitTimeout", &pursuitTimeout},
                                {"scanningDuration", &scanningDuration},
                                {"wanderingDuration", &wanderingDuration},
                                {"spawnDuration", &spawnDuration},
                                {"escapeDuration", &escapeDuration},
                                {"eatingDuration", &eatingDuration},
                                {"catchingDuration", &catchingDuration}}) {
        // A duration of exactly 0 passes without a warning. The log comes before the overwrite so
        // that it shows the loaded value: -2 is reported as -2 and then stored as 0.
        if (*value < 0.0f) {
            engine::Log::Warning("{}: {} is {}, counted as 0", path(), name, *value);
            *value = 0.0f;
        }
    }
}
