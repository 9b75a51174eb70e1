#include "ui/hud/hud_slide_in_alert.h"

#include <string>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_module_data.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/type_registry.h"
#include "systems/profile/coins.h"

ENGINE_REGISTER_TYPE(HUD_SlideInAlert);

void HUD_SlideInAlert::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_root", _root);
    a("_displayLength", _displayLength);
    a("_text", _text);
    a("_icon", _icon);
}

void HUD_SlideInAlert::Awake() {
    instance = this;
}

void HUD_SlideInAlert::Start() {
    Coins::coinsPickedUpEvent().AddListener(this, &HUD_SlideInAlert::OnCoins);
    auto* player = Actor_Player::player.get();
    if (auto* tool = player ? player->GetBehaviour<Actor_MultiTool>() : nullptr) {
        _multiTool = tool;
        tool->modulePickedUpEvent.AddListener(this, &HUD_SlideInAlert::OnModule);
    }
    if (auto* r = _root.get()) r->SetActive(false);
    GlossaAutoAssigner::UpdateText(_text);
}

void HUD_SlideInAlert::OnDestroy() {
    Coins::coinsPickedUpEvent().RemoveListener(this, &HUD_SlideInAlert::OnCoins);
    if (auto* tool = _multiTool.get())
        tool->modulePickedUpEvent.RemoveListener(this, &HUD_SlideInAlert::OnModule);
}

void HUD_SlideInAlert::SetText(const std::string& text, bool icon) {
    _text.glossa = nullptr;
    GlossaAutoAssigner::UpdateText(_text);
    if (auto* label = _text.textLabel.get()) label->text = text;
    if (auto* i = _icon.get()) i->gameObject()->SetActive(icon);
    Show();
}

void HUD_SlideInAlert::OnCoins(int amount) {
    SetText(std::to_string(amount), true);
}

void HUD_SlideInAlert::OnModule(const ModuleSlot& slot) {
    auto* data = slot.equippedModuleData.get();
    _text.glossa = data ? data->name.get() : nullptr;
    GlossaAutoAssigner::UpdateText(_text);
    if (auto* i = _icon.get()) i->gameObject()->SetActive(false);
    Show();
}

void HUD_SlideInAlert::SlideInAlert(const std::string& text) {
    SetText(text, false);
}

void HUD_SlideInAlert::Show() {
    if (_routine) StopCoroutine(_routine);
    _routine = StartCoroutine(ShowRoutine());
}

engine::Routine HUD_SlideInAlert::ShowRoutine() {
    if (auto* r = _root.get()) r->SetActive(true);
    co_await engine::WaitForSeconds{static_cast<float>(_displayLength)};
    if (auto* r = _root.get()) r->SetActive(false);
}

bool HUD_SlideInAlert::showing() const {
    auto* r = _root.get();
    return r && r->activeSelf();
}
