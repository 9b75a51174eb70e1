/*
 * Plays the loss of a life as a timed sequence. Awake builds the row of hearts in its state before
 * the loss and starts LostLifeRoutine, which triggers the heart's animation, lowers the number and
 * raises the shared event. The life must already be taken from Lives before the scene loads,
 * because the earlier count is rebuilt by adding one.
 */
#include "ui/gameover/ui_lives_screen.h"

#include <string>

#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "systems/profile/lives.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(UI_LivesScreen);

namespace {
// Shared by all screens rather than owned by one, so listeners can subscribe before the scene
// exists; the reset hook below drops them together with the flag.
Orvak::Common::Utility::SecureEvent<> g_liveLostEvent;
const engine::StaticResetRegistrar g_reset("UI_LivesScreen", [] {
    g_liveLostEvent.RemoveAllListeners();
    UI_LivesScreen::losingLife = false;
});
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_LivesScreen::liveLostEvent() {
    return g_liveLostEvent;
}

void UI_LivesScreen::OpenMenu() {
    Orvak::Common::Utility::SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"LivesScreen"};
    Orvak::Common::Utility::SceneTransition::Transition(std::move(request));
}

void UI_LivesScreen::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_duariton", _duariton);
    a("_lifeElementPrefab", _lifeElementPrefab);
    a("_livesRoot", _livesRoot);
    a("_livesValue", _livesValue);
}

void UI_LivesScreen::ShowCount(int count) {
    if (auto* t = _livesValue.get()) t->text = std::to_string(count);
}

void UI_LivesScreen::Awake() {
    losingLife = true;
    const int lives = Lives::lives();
    ShowCount(lives + 1);
    // With 3 lives at most and 1 left, this gives 3 - 2 = 1: heart 0 starts empty, hearts 1 and 2
    // start full, and heart 1 is the one animated.
    const int lifeLost = LostHeart(Lives::maxLives(), lives);
    auto* root = _livesRoot ? _livesRoot->transform() : transform();
    for (int i = 0; i < Lives::maxLives(); ++i) {
        auto* element =
            UI_Templates::InstantiateWith<UI_LifeElement>(_lifeElementPrefab.get(), root, "UI_LivesScreen");
        if (!element) break;
        element->Initialize(i >= lifeLost);
        _lives.emplace_back(element);
    }
    engine::Log::Info("UI_LivesScreen: {} of {} lives left; heart {} is lost, the count goes from {} to {}",
                      lives, Lives::maxLives(), lifeLost, lives + 1, lives);
    _lostLifeRoutine = StartCoroutine(LostLifeRoutine(lifeLost));
}

engine::Routine UI_LivesScreen::LostLifeRoutine(int lifeLost) {
    co_await engine::WaitForSeconds{1.5f};
    // The index is -1 when no life is missing, and the row is short if a heart could not be
    // created; the count and the event still follow.
    if (lifeLost >= 0 && lifeLost < static_cast<int>(_lives.size()))
        if (auto* element = _lives[lifeLost].get())
            if (auto* animator = element->animator()) animator->SetTrigger("LoseLife");
    co_await engine::WaitForSeconds{0.5f};
    ShowCount(Lives::lives());
    co_await engine::WaitForSeconds{_duariton};
    liveLostEvent().Invoke();
}

void UI_LivesScreen::Update() {
    // Requested again each frame, so a change of state made elsewhere does not last while the
    // screen is up.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
}

void UI_LivesScreen::OnDestroy() {
    losingLife = false;
}
