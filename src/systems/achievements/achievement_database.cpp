/*
 * Finds achievements by walking the list in order, skipping empty references and comparing exact
 * asset names, and passes that same list to the archive.
 */
#include "systems/achievements/achievement_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(AchievementDatabase);

AchievementData* AchievementDatabase::GetAchievement(const std::string& name) const {
    for (auto& a : achievements)
        if (a && a->name() == name) return a.get();
    return nullptr;
}

void AchievementDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("achievements", achievements);
}
