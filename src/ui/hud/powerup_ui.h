#pragma once
// The timer of one running power-up: its icon and a fill that empties as the time runs out.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "systems/inventory/powerup_data.h"

class Actor_PowerupModule;
class PowerupData;

class PowerupUI : public engine::Behaviour {
    ENGINE_TYPE(PowerupUI, engine::Behaviour)
  public:
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Image> _fillImage;

    void InitPowerupUI(Actor_PowerupModule* powerupModule);
    PowerupData* data() const;

    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<PowerupData> _data;
};
