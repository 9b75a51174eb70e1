/*
 * Runs the main menu from start-up to the hand-over into the game. A hook loads the player's
 * records before the first scene; then the menu starts its music, fades in and settles the
 * player's age, from the save or by asking. A chosen chapter arrives through a static event and
 * starts the intro coroutine, which fades the menu, plays the opening and swaps the scenes once
 * the screen is black. The static events and the age answer outlive a menu object, so listeners
 * are removed on destruction and Reset clears the rest.
 */
#include "ui/menus/main_menu.h"

#include <chrono>

#include "actors/input/cursor_control.h"
#include "common/spine/camera_fading.h"
#include "common/spine/scene_transition.h"
#include "common/ui_animations/ui_animations.h"
#include "common/utility/animation_curves.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/customization/customization.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/save_info.h"
#include "systems/settings/settings.h"
#include "ui/menus/logo_train.h"
#include "ui/menus/ui_chapter_select.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(MainMenu);
ENGINE_REGISTER_TYPE(MainMenu_OverrideMusic);

using Orvak::Common::Utility::AnimationCurves;
using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;
using Orvak::Common::Utility::UIAnimations;

namespace {
// The profile comes first, since every save reads its play time.
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "MainMenu",
                                          &MainMenu::Initialize, {"Customization", "Inventory"});
const engine::StaticResetRegistrar g_reset("MainMenu", &MainMenu::Reset);
// Taken when the program's statics are set up; Start measures the time to a ready menu from here.
// A steady clock is not moved by changes to the system time.
const auto g_processStart = std::chrono::steady_clock::now();
}  // namespace

void MainMenu::Initialize() {
    SaveInfo::Load();
    Settings::Load();
    Inventory::Load();
    Customization::Load();
}

void MainMenu::Reset() {
    _copaInitializedEvent.RemoveAllListeners();
    _overrideMusicEvent.RemoveAllListeners();
    _underAgeOfConsent.reset();
}

void MainMenu::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cameraAnim", _cameraAnim);
    a("_menuCanvasGroup", _menuCanvasGroup);
    a("_leadInTime", _leadInTime);
    a("_timeToFadeMenu", _timeToFadeMenu);
    a("_modalInput", _modalInput);
    a("_modalRect", _modalRect);
    a("_verifyAge", _verifyAge);
    a("_ageMessage", _ageMessage);
    a("_menuMusicString", _menuMusicString);
    a("_openingCinematicSFXString", _openingCinematicSFXString);
}

// Builds the number digit by digit: "14" gives 1, then 1 * 10 + 4 = 14. The limit of three
// characters keeps the result at 999 or less, so it cannot overflow. "0" parses, and it is
// ConfirmAge that turns it down.
std::optional<int> MainMenu::ParseAge(const std::string& text) {
    if (text.empty() || text.size() > 3) return std::nullopt;
    int age = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        age = age * 10 + (c - '0');
    }
    return age;
}

void MainMenu::Awake() {
    CursorControl::ShowCursor();
    _overrideMusicEvent.AddListener(this, &MainMenu::PlayMusic);
    UI_ChapterSelect::levelSelectedEvent().AddListener(this, &MainMenu::Play);
}

// Mirrors Awake. Both events are static, so a listener left behind would outlast the menu it
// calls.
void MainMenu::OnDestroy() {
    _overrideMusicEvent.RemoveListener(this, &MainMenu::PlayMusic);
    UI_ChapterSelect::levelSelectedEvent().RemoveListener(this, &MainMenu::Play);
    FMODEventManager::StopLoop(_musicInstance);
    _musicInstance = {};
}

void MainMenu::Start() {
    _musicInstance = FMODEventManager::StartLoop(_menuMusicString);
    CameraFading::FadeFromBlack();
    AgeCheck();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                    g_processStart);
    // The first figure includes the second, so slow loading can be told apart from logos that were
    // simply meant to stay.
    engine::Log::Info("main menu ready: {} ms ({} ms of logo waits)", ms.count(),
                      static_cast<long long>(LogoTrain::logoWaitSeconds() * 1000.0));
}

void MainMenu::AgeCheck() {
    const auto& data = SaveInfo::data();
    // An age of 0 or less means none has been given yet. Until one is known, `_underAgeOfConsent`
    // stays empty and the event is not raised from here.
    if (data && data->age > 0) {
        TellAdvertSdk();
        return;
    }
    _modal = UI_Templates::InstantiateWith<GamePopup_ModalInput>(
        _modalInput.get(), _modalRect ? _modalRect->transform() : transform(), "MainMenu (age gate)");
    if (!_modal) return;
    _modal->Initialize(_verifyAge.get(), _ageMessage.get(), false);
    engine::Ref<MainMenu> self(this);
    _modal->AddButtonEvents(
        [self] {
            if (auto* m = self.get()) m->ConfirmAge();
        },
        {}, false);
    _modal->OverrideInput(engine::ui::InputField::ContentType::IntegerNumber, "Enter Your Age Here", 2);
}

// An entry that does not parse, or is below 2, returns with the gate still open for another try.
// The age is saved before TellAdvertSdk because that reads it back from the save: 13 counts as
// under age, 14 does not.
void MainMenu::ConfirmAge() {
    auto* modal = _modal.get();
    if (!modal || !modal->input()) return;
    std::optional<int> age = ParseAge(modal->input()->text());
    if (!age || *age < 2) return;
    SaveInfo::SetAge(*age);
    TellAdvertSdk();
    modal->Close();
}

void MainMenu::TellAdvertSdk() {
    const auto& data = SaveInfo::data();
    // Set before the event is raised, so a listener can already read the answer.
    _underAgeOfConsent = data && data->age < kUnderAgeOfConsent;
    engine::Log::Info("MainMenu: advert SDK told under age of consent: {}", *_underAgeOfConsent);
    _copaInitializedEvent.Invoke();
}

// Stops the running loop before starting the next, so the two do not overlap. The new instance
// replaces the old one and is the one OnDestroy stops.
void MainMenu::PlayMusic(std::string eventPath) {
    FMODEventManager::StopLoop(_musicInstance);
    _musicInstance = FMODEventManager::StartLoop(eventPath);
}

void MainMenu::Play() {
    // A second chapter choice during the intro is ignored; otherwise two intros would each ask for
    // the game scenes.
    if (_introCinematicRoutine) return;
    _introCinematicRoutine = StartCoroutine(IntroCinematic());
    SceneTransitionRequest request;
    request.unloadScenes = std::vector<std::string>{"MenuGlobal"};
    SceneTransition::Transition(std::move(request));
}

engine::Routine MainMenu::IntroCinematic() {
    auto* curves = AnimationCurves::instance();
    engine::AnimationCurve easeIn = curves ? curves->easeIn : engine::AnimationCurve::Linear(0, 0, 1, 1);
    if (auto* group = _menuCanvasGroup.get()) {
        // Fade takes a speed, not a duration: 0.5 seconds becomes 1 / 0.5 = 2.
        float speed = _timeToFadeMenu > 0.0f ? 1.0f / _timeToFadeMenu : 0.0f;
        co_await UIAnimations::Fade(group, easeIn, 1.0f, 0.0f, speed);
    }
    if (auto* anim = _cameraAnim.get()) anim->SetTrigger("Play");
    FMODEventManager::PlayOneShot(_openingCinematicSFXString, gameObject());
    co_await engine::WaitForSeconds{_leadInTime};
    CameraFading::FadeToBlack();
    // Holds the scene change until the fade has ended, so the menu is not seen disappearing.
    co_await engine::WaitWhile{[] { return CameraFading::fading; }};
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"Game", "FarmHouse"};
    request.unloadScenes = std::vector<std::string>{"MainMenu"};
    request.useLoadingScreen = true;
    request.loadingScreenDelay = 1.0f;
    request.activeSceneName = "FarmHouse";
    // Kept as the last step, since the request unloads the menu's own scene.
    SceneTransition::Transition(std::move(request));
}

void MainMenu_OverrideMusic::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_music", _music);
}

void MainMenu_OverrideMusic::Start() {
    // Reaches a menu only if its Awake has already added PlayMusic as a listener.
    MainMenu::overrideMusicEvent().Invoke(_music);
}
