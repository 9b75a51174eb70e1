#pragma once
// The timers of the running timed power-ups: one appears when a power-up with a timer is used and
// goes when that power-up ends.
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "ui/hud/powerup_ui.h"

class Actor_Powerups;

class HUD_Powerups : public engine::Behaviour {
    ENGINE_TYPE(HUD_Powerups, engine::Behaviour)
  public:
    engine::Ref<engine::Template> _powerupUIPrefab;
    engine::Ref<engine::Transform> _uiHolder;

    const std::vector<engine::Ref<PowerupUI>>& powerupUIs() const { return _powerupUIs; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Powerups> _powerups;
    std::vector<engine::Ref<PowerupUI>> _powerupUIs;
};
