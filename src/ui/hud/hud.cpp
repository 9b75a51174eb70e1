#include "ui/hud/hud.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_input.h"
#include "ai/monster/actor_caught.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(HUD);

void HUD::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_canavsScaler", _canavsScaler);
    a("_mobileControlsHolder", _mobileControlsHolder);
    a("_cinematicSkipButton", _cinematicSkipButton);
    a("_cinematicButtonGO", _cinematicButtonGO);
    a("_modalPopup", _modalPopup);
}

void HUD::Awake() {
    instance = this;
    FindPlayer();
}

// The HUD may come up before the player: it keeps looking until it is there.
void HUD::FindPlayer() {
    auto* player = Actor_Player::player.get();
    if (!player || _input) return;
    _input = player->GetBehaviour<Actor_Input>();
    auto* caught = player->GetBehaviour<Actor_Caught>();
    if (!caught || _caughtSource) return;
    _caughtSource = caught;
    caught->playerCaughtStartEvent.AddListener(this, &HUD::OnCaughtStart);
    caught->playerWakeEvent.AddListener(this, &HUD::OnWake);
}

void HUD::OnCaughtStart() {
    _caught = true;
}

void HUD::OnWake() {
    _caught = false;
}

void HUD::OnDestroy() {
    if (auto* caught = _caughtSource.get()) {
        caught->playerCaughtStartEvent.RemoveListener(this, &HUD::OnCaughtStart);
        caught->playerWakeEvent.RemoveListener(this, &HUD::OnWake);
    }
}

bool HUD::PanelShown(bool inputDisabled, bool caught) {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam && !inputDisabled && !caught;
}

void HUD::Update() {
    FindPlayer();
    auto* input = _input.get();
    const bool shown = PanelShown(input && input->inputDisabled(), _caught);
    if (auto* go = _mobileControlsHolder.get(); go && go->activeSelf() != shown) go->SetActive(shown);
}

void HUD::ToggleCinematicSkipButton(bool state) {
    if (auto* go = _cinematicButtonGO.get()) go->SetActive(state);
}

void HUD::ToggleMobileControls(bool state) {
    if (auto* go = _mobileControlsHolder.get()) go->SetActive(state);
}

GamePopup_Modal* HUD::CreateModalPopup(Orvak::Glossa::GlossaData* title,
                                       Orvak::Glossa::GlossaData* description, Action confirmAction,
                                       Action cancelAction) {
    if (!confirmAction || !cancelAction) {
        engine::Log::Error("HUD: a modal dialog needs both a confirm and a cancel action");
        return nullptr;
    }
    auto* scaler = _canavsScaler.get();
    auto* modal = UI_Templates::InstantiateWith<GamePopup_Modal>(
        _modalPopup.get(), scaler ? scaler->transform() : transform(), "HUD");
    if (!modal) return nullptr;
    modal->Initialize(title, description, true);
    modal->AddButtonEvents(std::move(confirmAction), std::move(cancelAction), true);
    return modal;
}
