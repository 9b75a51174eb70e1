#pragma once
// The skins the store sells, by kind.
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/customization/customization.h"
#include "systems/customization/customization_item_data.h"
#include "systems/inventory/store_item_data.h"

class CustomizationDatabase : public Orvak::Common::Utility::AssetSingleton<CustomizationDatabase> {
    ENGINE_TYPE(CustomizationDatabase, Orvak::Common::Utility::AssetSingleton<CustomizationDatabase>)
  public:
    std::vector<engine::Ref<StoreItemData>> multitoolSkins;
    std::vector<engine::Ref<StoreItemData>> quarbSkins;

    // The skin of the first offer, multitool skins first, whose item id is the item's id; null
    // when there is none or no item is given.
    static CustomizationItemData* GetItemData(const Customization::CustomizationItem* item);

    void Serialize(engine::Archive& a) override;
};
