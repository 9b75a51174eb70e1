#pragma once
// An item offered in the store or given as a reward: its price, how many one purchase gives (coins
// for a coin pack) and the label of the offer's kind.
#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "systems/inventory/item_data.h"

class StoreItemData : public engine::Asset {
    ENGINE_TYPE(StoreItemData, engine::Asset)
  public:
    float cost = 0.0f;
    int itemCount = 1;
    engine::Ref<ItemData> itemData;
    engine::Ref<Orvak::Glossa::GlossaData> type;  // "offerType" in data files

    void Serialize(engine::Archive& a) override;
};
