#pragma once
// A power-up: its HUD icons and colour, the template of the timed behaviour it puts on the
// player, and how long that runs.
#include <glm/vec4.hpp>

#include "engine/core/asset.h"
#include "systems/inventory/item_data.h"

class PowerupData : public ItemData {
    ENGINE_TYPE(PowerupData, ItemData)
  public:
    engine::ui::SpriteRef icon;
    engine::ui::SpriteRef offIcon;
    glm::vec4 color{1.0f};
    engine::Ref<engine::Template> _powerupPrefab;
    bool hasTimer = false;
    float powerupTime = 0.0f;  // seconds

    void Serialize(engine::Archive& a) override;
};
