#pragma once
// An item that stands for coins: a reward or offer of it pays its count as coins.
#include <string>

#include "systems/inventory/item_data.h"

class CoinPackData : public ItemData {
    ENGINE_TYPE(CoinPackData, ItemData)
  public:
    std::string value;
    engine::Ref<Orvak::Glossa::GlossaData> coinGlossa;  // the word shown after the amount

    void Serialize(engine::Archive& a) override;
};
