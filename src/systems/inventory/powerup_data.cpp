/*
 * Stores the power-up's own fields after the base call has handled the id, texts and inventory
 * icon.
 */
#include "systems/inventory/powerup_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PowerupData);

void PowerupData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("icon", icon);
    a("offIcon", offIcon);
    a("color", color);
    a("_powerupPrefab", _powerupPrefab);
    a("hasTimer", hasTimer);
    a("powerupTime", powerupTime);
}
