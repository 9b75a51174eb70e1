/*
 * Publishes the newest HUD through a static reference and switches the touch controls and the
 * cinematic skip button on request.
 */
#include "ui/hud/hud.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "ui/popups/game_popup_modal.h"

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
    // A HUD created later replaces this one for whoever reads the static reference.
    instance = this;
}

void HUD::Update() {}

void HUD::OnDestroy() {}

void HUD::ToggleCinematicSkipButton(bool state) {
    // The holder object is switched, not the button component; an unset reference makes the call
    // do nothing.
    if (auto* go = _cinematicButtonGO.get()) go->SetActive(state);
}

void HUD::ToggleMobileControls(bool state) {
    if (auto* go = _mobileControlsHolder.get()) go->SetActive(state);
}

GamePopup_Modal* HUD::CreateModalPopup(Orvak::Glossa::GlossaData*, Orvak::Glossa::GlossaData*, Action,
                                       Action) {
    return nullptr;
}
