#pragma once
// A skin: an item of one kind (the multitool or the monster) that can be equipped.
#include "systems/inventory/item_data.h"

class CustomizationItemData : public ItemData {
    ENGINE_TYPE(CustomizationItemData, ItemData)
  public:
    enum class CustomizationType { Multitool = 0, Quarb = 1 };

    engine::ui::SpriteRef offIcon;
    CustomizationType type = CustomizationType::Multitool;  // "skinType" in data files

    virtual void Equip() {}

    void Serialize(engine::Archive& a) override;
};
