#pragma once
// Equips and grants the default skins while a kind has none equipped (a new profile).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "systems/customization/customization_item_data.h"

class CustomizationDefaults : public engine::Behaviour {
    ENGINE_TYPE(CustomizationDefaults, engine::Behaviour)
  public:
    engine::Ref<CustomizationItemData> _defaultMultitoolSkin;
    engine::Ref<CustomizationItemData> _defaultQuarbSkin;

    void Awake() override;
    void Serialize(engine::Archive& a) override;
};
