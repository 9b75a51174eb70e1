/*
 * Stores the three offer lists under their own keys; "Modes" is capitalized, unlike the other two.
 */
#include "systems/inventory/store_item_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(StoreItemDatabase);

void StoreItemDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("powerups", powerups);
    a("upgrades", upgrades);
    a("Modes", Modes);
}
