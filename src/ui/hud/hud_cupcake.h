#pragma once
// The cupcake counter: how many of the cupcake power-up's item the inventory holds.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"
#include "systems/inventory/powerup_data.h"

class HUD_Cupcake : public engine::Behaviour {
    ENGINE_TYPE(HUD_Cupcake, engine::Behaviour)
  public:
    engine::Ref<engine::ui::Text> _cupcakeCountText;
    engine::Ref<PowerupData> _powerupData;

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Refresh();
};
