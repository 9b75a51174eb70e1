/*
 * Stores the list of power-ups under the single key "entries".
 */
#include "systems/inventory/powerups_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PowerupsDatabase);

void PowerupsDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("entries", entries);
}
