#include "systems/inventory/store_item_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(StoreItemData);

void StoreItemData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("cost", cost);
    a("itemCount", itemCount);
    a("itemData", itemData);
    // "type" names the asset type in data files.
    a("offerType", type);
}
