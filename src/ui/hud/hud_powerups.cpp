#include "ui/hud/hud_powerups.h"

#include <algorithm>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/powerups/actor_powerup_module.h"
#include "actors/powerups/actor_powerups.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(HUD_Powerups);

void HUD_Powerups::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_powerupUIPrefab", _powerupUIPrefab);
    a("_uiHolder", _uiHolder);
}

void HUD_Powerups::Start() {
    auto* player = Actor_Player::player.get();
    auto* powerups = player ? player->GetBehaviour<Actor_Powerups>() : nullptr;
    if (!powerups) return;
    _powerups = powerups;
    powerups->powerupUsedEvent.AddListener(this, &HUD_Powerups::OnPowerupUsed);
}

void HUD_Powerups::OnDestroy() {
    if (auto* p = _powerups.get()) p->powerupUsedEvent.RemoveListener(this, &HUD_Powerups::OnPowerupUsed);
    for (auto& module : _modules)
        if (auto* m = module.get()) m->powerupEnd.RemoveListener(this, &HUD_Powerups::RemovePowerupUI);
}

void HUD_Powerups::OnPowerupUsed(PowerupData* data) {
    auto* powerups = _powerups.get();
    if (!powerups || !data) return;
    auto* module = powerups->GetPowerup(data->id);
    auto* moduleData = module ? module->powerupData.get() : nullptr;
    if (!moduleData || !moduleData->hasTimer) return;
    auto* ui = UI_Templates::InstantiateWith<PowerupUI>(
        _powerupUIPrefab.get(), _uiHolder ? _uiHolder->transform() : transform(), "HUD_Powerups");
    if (!ui) return;
    ui->InitPowerupUI(module);
    module->powerupEnd.AddListener(this, &HUD_Powerups::RemovePowerupUI);
    _modules.emplace_back(module);
    _powerupUIs.emplace_back(ui);
}

void HUD_Powerups::RemovePowerupUI(PowerupData* data) {
    if (!data) return;
    std::erase_if(_powerupUIs, [](const engine::Ref<PowerupUI>& r) { return !r; });
    auto it = std::find_if(_powerupUIs.begin(), _powerupUIs.end(), [&](const engine::Ref<PowerupUI>& r) {
        return r->data() && r->data()->id == data->id;
    });
    if (it == _powerupUIs.end()) return;
    engine::Object::Destroy((*it)->gameObject());
    _powerupUIs.erase(it);
}
