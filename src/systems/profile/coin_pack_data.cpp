/*
 * Registers the coin item type and serializes the base item's fields before its own two.
 */
#include "systems/profile/coin_pack_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(CoinPackData);

void CoinPackData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("value", value);
    a("coinGlossa", coinGlossa);
}
