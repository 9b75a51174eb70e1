#include "ui/hud/powerup_ui.h"

#include "actors/powerups/actor_powerup_module.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(PowerupUI);

void PowerupUI::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_icon", _icon);
    a("_fillImage", _fillImage);
}

PowerupData* PowerupUI::data() const {
    return _data.get();
}

float PowerupUI::Fill(float timer, float powerupTime) {
    // A power-up without a length shows full rather than a division by zero.
    if (powerupTime <= 0.0f) return 1.0f;
    return timer / powerupTime;
}

void PowerupUI::InitPowerupUI(Actor_PowerupModule* powerupModule) {
    _powerupModule = powerupModule;
    _data = powerupModule ? powerupModule->powerupData.get() : nullptr;
    auto* d = _data.get();
    if (auto* icon = _icon.get(); icon && d) icon->sprite = d->icon;
    if (auto* fill = _fillImage.get()) {
        fill->fillAmount = 1.0f;
        if (d) fill->color = d->color;
    }
}

void PowerupUI::Update() {
    auto* module = _powerupModule.get();
    auto* d = _data.get();
    if (!module || !d) return;
    if (auto* fill = _fillImage.get()) fill->fillAmount = Fill(module->timer(), d->powerupTime);
}
