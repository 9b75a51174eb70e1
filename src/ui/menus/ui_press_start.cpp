/*
 * Runs the way into the main menu, from the title with its fades and touch count to the chapter
 * screen. MainMenu's event starts PressStart; on a first showing that starts ShowRoutine, which
 * polls for touches and ends in OpenMenu, while later showings skip both. The static hasShown and
 * the static logo event are shared by all instances, so they outlast any one screen. The small
 * components after it swap the title's logo, animate the logo eye and pick the loading picture.
 */
#include "ui/menus/ui_press_start.h"

#include "actors/touch/mobile_touch.h"
#include "common/spine/application_config_data.h"
#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "common/ui_animations/ui_animations.h"
#include "common/utility/animation_curves.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/profile/save_info.h"
#include "ui/menus/main_menu.h"

ENGINE_REGISTER_TYPE(UI_PressStart);
ENGINE_REGISTER_TYPE(UI_PressStart_LogoOverride);
ENGINE_REGISTER_TYPE(UI_LogoEye);
ENGINE_REGISTER_TYPE(UI_LoadingScreen);

using Orvak::Common::Utility::AnimationCurves;
using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;
using Orvak::Common::Utility::UIAnimations;

namespace {
// Registers Reset by name, since hasShown and _overrideLogo are statics that no new instance would
// clear.
const engine::StaticResetRegistrar g_reset("UI_PressStart", &UI_PressStart::Reset);

// The member pointer lets callers name a curve before it is known whether the shared set exists;
// without one, a straight line from 0 to 1 keeps the fades working.
engine::AnimationCurve Curve(engine::AnimationCurve AnimationCurves::*which) {
    auto* curves = AnimationCurves::instance();
    return curves ? curves->*which : engine::AnimationCurve::Linear(0, 0, 1, 1);
}
}  // namespace

void UI_PressStart::Reset() {
    hasShown = false;
    _overrideLogo.RemoveAllListeners();
}

void UI_PressStart::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_pressStartCanvas", _pressStartCanvas);
    a("_mainMenuCanvas", _mainMenuCanvas);
    a("_logo", _logo);
    a("_logoCg", _logoCg);
    a("_legal", _legal);
    a("_backer", _backer);
    a("_introDelay", _introDelay);
    a("_fadeSpeed", _fadeSpeed);
    a("_touchesToOpen", _touchesToOpen);
    a("_versionNumber", _versionNumber);
    a("_chapterSelect", _chapterSelect);
}

// Both events are reached through statics and can outlive this screen, so each listener added here
// has its matching removal in OnDestroy.
void UI_PressStart::Awake() {
    MainMenu::copaInitializedEvent().AddListener(this, &UI_PressStart::PressStart);
    _overrideLogo.AddListener(this, &UI_PressStart::OverrideLogoReceived);
}

void UI_PressStart::OnDestroy() {
    MainMenu::copaInitializedEvent().RemoveListener(this, &UI_PressStart::PressStart);
    _overrideLogo.RemoveListener(this, &UI_PressStart::OverrideLogoReceived);
}

void UI_PressStart::OverrideLogoReceived(engine::ui::SpriteRef sprite) {
    if (auto* l = _logo.get()) l->sprite = sprite;
}

void UI_PressStart::PressStart() {
    GameState::ChangeToMenuState(GameState::MenuSubstate::MainMenu);
    CameraFading::FadeFromBlack();
    auto show = [](const engine::Ref<engine::GameObject>& go, bool on) {
        if (auto* g = go.get()) g->SetActive(on);
    };
    // Skips the title and the MenuGlobal load, which only OpenMenu requests.
    if (hasShown) {
        show(_pressStartCanvas, false);
        show(_mainMenuCanvas, true);
        if (auto* c = _chapterSelect.get()) c->Open();
        return;
    }
    show(_pressStartCanvas, true);
    show(_mainMenuCanvas, false);
    // Cleared here and not in the routine, because the canvas is already visible during
    // _introDelay.
    for (auto* g : {_logoCg.get(), _legal.get(), _backer.get()})
        if (g) g->alpha = 0.0f;
    if (auto* v = _versionNumber.get()) {
        auto* config = ApplicationConfigData::instance();
        v->text = "v" + (config ? config->versionNumber : std::string());
    }
    StartCoroutine(ShowRoutine());
    // Set as soon as the title is shown, not when it is passed: a second PressStart before any
    // touch goes straight to the chapter screen.
    hasShown = true;
}

// Waits, starts the backer and logo fades side by side, and chains the legal text to the end of
// the logo fade. The polling loop runs alongside them, so touches during the fades count, but
// those in the intro delay do not. With _touchesToOpen at 2, two early touches open the menu in
// mid-fade; with none, the finished legal fade sets the count to 1 and a single touch is enough.
engine::Routine UI_PressStart::ShowRoutine() {
    co_await engine::WaitForSeconds{_introDelay};
    engine::Ref<UI_PressStart> self(this);
    if (auto* backer = _backer.get())
        StartCoroutine(UIAnimations::Fade(backer, Curve(&AnimationCurves::easeOut), 0, 1, 1));
    if (auto* logo = _logoCg.get()) {
        // The callbacks hold a Ref and look it up again when the fade ends, so a screen that has
        // gone by then is skipped.
        StartCoroutine(UIAnimations::Fade(logo, Curve(&AnimationCurves::easeIn), 0, 1, _fadeSpeed, [self] {
            auto* me = self.get();
            if (!me || !me->_legal) return;
            me->StartCoroutine(
                UIAnimations::Fade(me->_legal.get(), Curve(&AnimationCurves::easeOut), 0, 1, 1, [self] {
                    if (auto* m = self.get()) m->_touchCount = 1;
                }));
        }));
    }
    for (;;) {
        // Tested before the touch is read, so the last touch opens the menu one frame later, and a
        // threshold of 0 opens it without a touch.
        if (_touchCount >= _touchesToOpen) {
            OpenMenu();
            co_return;
        }
        if (Mobile_Touch::HasTouched()) ++_touchCount;
        co_await engine::WaitNextFrame{};
    }
}

void UI_PressStart::OpenMenu() {
    if (auto* l = _logoCg.get()) l->gameObject()->SetActive(false);
    if (auto* l = _legal.get()) l->gameObject()->SetActive(false);
    if (auto* g = _mainMenuCanvas.get()) g->SetActive(true);
    if (auto* g = _pressStartCanvas.get()) g->SetActive(false);
    if (auto* c = _chapterSelect.get()) c->Open();
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"MenuGlobal"};
    SceneTransition::Transition(std::move(request));
}

void UI_PressStart_LogoOverride::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_logo", _logo);
}

// Sends the picture through the static event, so this object and the title screen need no
// reference to each other.
void UI_PressStart_LogoOverride::Awake() {
    UI_PressStart::overrideLogo().Invoke(_logo);
}

void UI_LogoEye::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_animator", _animator);
    a("_triggers", _triggers);
    a("_minMaxTimes", _minMaxTimes);
    a("_introDelay", _introDelay);
}

void UI_LogoEye::Start() {
    StartCoroutine(EyeRoutine());
}

engine::Routine UI_LogoEye::EyeRoutine() {
    co_await engine::WaitForSeconds{_introDelay};
    // Guards the two indexed reads and the random pick below; with no trigger or fewer than two
    // times the eye simply stays still.
    if (_triggers.empty() || _minMaxTimes.size() < 2) co_return;
    for (;;) {
        co_await engine::WaitForSeconds{engine::Random::Range(_minMaxTimes[0], _minMaxTimes[1])};
        // Relies on the upper bound being excluded: three triggers must give 0, 1 or 2.
        int pick = engine::Random::Range(0, static_cast<int>(_triggers.size()));
        if (auto* anim = _animator.get()) anim->SetTrigger(_triggers[static_cast<size_t>(pick)]);
    }
}

void UI_LoadingScreen::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_corkBoard", _corkBoard);
}

void UI_LoadingScreen::Awake() {
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    if (!chapter) {
        engine::Log::Warning("UI_LoadingScreen: no current chapter; the loading screen keeps its picture");
        return;
    }
    if (auto* board = _corkBoard.get(); board && chapter->loadingScreen)
        board->sprite = chapter->loadingScreen;
}
