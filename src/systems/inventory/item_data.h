#pragma once
// Anything the player can own: its id (the inventory key), localized name and description, and
// its inventory icon.
#include <string>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/ui/sprite.h"

class ItemData : public engine::Asset {
    ENGINE_TYPE(ItemData, engine::Asset)
  public:
    std::string id;
    engine::Ref<Orvak::Glossa::GlossaData> name;
    engine::Ref<Orvak::Glossa::GlossaData> description;
    engine::ui::SpriteRef inventoryIcon;

    // Puts `quantity` of this item into the inventory.
    virtual void Purchased(int quantity);

    void Serialize(engine::Archive& a) override;
};
