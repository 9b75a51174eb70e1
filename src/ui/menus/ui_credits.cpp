/*
 * Scrolls an instance of the credits template up the screen and closes when the move ends. Open
 * creates the instance and starts CreditsRoutine. A finished scroll and the element's early Close
 * both lead through CloseThroughHost to UI_Credits::Close, which stops the routine and destroys
 * the instance.
 */
#include "ui/menus/ui_credits.h"

#include "common/ui_animations/ui_animations.h"
#include "common/utility/animation_curves.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "ui/menus/menu_global.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(UI_Credits);
ENGINE_REGISTER_TYPE(UI_CreditsElement);

using Orvak::Common::Utility::AnimationCurves;
using Orvak::Common::Utility::UIAnimations;

namespace {
// Through the host when there is one, so its current menu and the screens behind hear of it.
void CloseThroughHost(UI_Menu* menu) {
    auto* host = MenuGlobal::instance();
    // CloseMenu calls the menu's own Close and sends the false signal. When the host has another
    // menu or none, both are done here instead, so the screens behind still return.
    if (host && host->currentMenu() == menu) {
        host->CloseMenu();
        return;
    }
    menu->Close();
    MenuGlobal::setActiveEvent().Invoke(false);
}
}  // namespace

void UI_CreditsElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("scrollPanel", scrollPanel);
}

void UI_CreditsElement::Close() {
    // Inside the credits the element only asks its owner to close, and the owner destroys it.
    // Without an owner it destroys itself, unless that was already requested.
    if (auto* credits = GetComponentInParent<UI_Credits>()) {
        CloseThroughHost(credits);
        return;
    }
    MenuGlobal::setActiveEvent().Invoke(false);
    if (!gameObject()->destroyRequested()) engine::Object::Destroy(gameObject());
}

void UI_Credits::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_creditsTemplate", _creditsTemplate);
    a("_scrollSpeed", _scrollSpeed);
}

void UI_Credits::Open() {
    UI_Menu::Open();
    engine::Transform* parent = _root ? _root->transform() : transform();
    _creditsInstance =
        UI_Templates::InstantiateWith<UI_CreditsElement>(_creditsTemplate.get(), parent, "UI_Credits");
    if (!_creditsInstance) return;
    _scrollPanel = _creditsInstance ? _creditsInstance->scrollPanel : nullptr;
    _creditsRoutine = StartCoroutine(CreditsRoutine());
}

engine::Routine UI_Credits::CreditsRoutine() {
    // The height is read a frame after the instance is made, so sizing done in that frame counts.
    co_await engine::WaitNextFrame{};
    auto* panel = _scrollPanel.get();
    if (!panel) co_return;
    auto* curves = AnimationCurves::instance();
    engine::AnimationCurve linear = curves ? curves->linear : engine::AnimationCurve::Linear(0, 0, 1, 1);
    float height = panel->rect().height;
    // Starts 1080 units down and ends at the panel's own height: a panel 3000 high travels 4080
    // units.
    co_await UIAnimations::Move(panel, linear, {0.0f, -1080.0f}, {0.0f, height}, _scrollSpeed);
    Finished();
}

void UI_Credits::Finished() {
    // Cleared before closing, since Close would otherwise stop the very routine this call is
    // running in.
    _creditsRoutine = {};
    CloseThroughHost(this);
}

void UI_Credits::Close() {
    // Stopped before the instance goes, because the routine moves a panel inside it.
    if (_creditsRoutine) StopCoroutine(_creditsRoutine);
    _creditsRoutine = {};
    UI_Menu::Close();
    if (auto* instance = _creditsInstance.get()) engine::Object::Destroy(instance->gameObject());
    _creditsInstance = nullptr;
    _scrollPanel = nullptr;
}
