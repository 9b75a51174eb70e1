/*
 * Groups the store's offers into three lists within one shared asset. Inventory::CreateDefaults
 * names each list to seed its counts, so a new list here needs a line there to be seeded as well.
 */
#pragma once
// The store's catalogue: power-ups, upgrades and the chapters' unlock offers.
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/inventory/store_item_data.h"

class StoreItemDatabase : public Orvak::Common::Utility::AssetSingleton<StoreItemDatabase> {
    ENGINE_TYPE(StoreItemDatabase, Orvak::Common::Utility::AssetSingleton<StoreItemDatabase>)
  public:
    std::vector<engine::Ref<StoreItemData>> powerups;
    std::vector<engine::Ref<StoreItemData>> upgrades;
    std::vector<engine::Ref<StoreItemData>> Modes;

    void Serialize(engine::Archive& a) override;
};
