/*
 * Reads or writes the base asset's fields first, then the four achievement fields, each under a
 * fixed name.
 */
#include "systems/achievements/achievement_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(AchievementData);

void AchievementData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("desc", desc);
    a("googleId", googleId);
    a("iosId", iosId);
    a("requirement", requirement);
}
