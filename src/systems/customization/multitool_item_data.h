#pragma once
// A multitool skin: the template of the first-person multitool.
#include "systems/customization/customization_item_data.h"

class MultitoolItemData : public CustomizationItemData {
    ENGINE_TYPE(MultitoolItemData, CustomizationItemData)
  public:
    engine::Ref<engine::Template> prefab;

    void Equip() override;

    void Serialize(engine::Archive& a) override;
};
