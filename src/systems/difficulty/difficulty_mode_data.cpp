/*
 * Ties each field of a difficulty mode to the key it has in the asset data.
 */
#include "systems/difficulty/difficulty_mode_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(DifficultyModeData);

// The quoted keys are what stored assets are matched by, "monsterAgression" with its spelling
// included. Renaming a member is harmless, but renaming its key would detach the data already
// stored under the old one.
void DifficultyModeData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("id", id);
    a("name", name);
    a("monsterSpeed", monsterSpeed);
    a("monsterAgression", monsterAgression);
    a("sawPlayerTimer", sawPlayerTimer);
    a("familyToSave", familyToSave);
    a("transformationTiers", transformationTiers);
    a("slimesRequired", slimesRequired);
    a("coinMultiplier", coinMultiplier);
    a("maximumCupcakesAvailable", maximumCupcakesAvailable);
    a("monsterSpeedMultiplier", monsterSpeedMultiplier);
    a("interactableSpawnRates", interactableSpawnRates);
    a("familyBonus", familyBonus);
    a("coinBonus", coinBonus);
    a("timeLimit", timeLimit);
    a("googleLeaderboardIds", googleLeaderboardIds);
    a("appleLeaderboardIds", appleLeaderboardIds);
}
