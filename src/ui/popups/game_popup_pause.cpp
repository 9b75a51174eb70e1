/*
 * Puts the game in the UIPause substate on Start and reasserts it in Update if something else
 * changes it. Resuming and quitting both go through Close, which unpauses the HUD and unloads the
 * MenuGlobal scene; quitting then takes the lives away and calls GameOver, and sets _quitting so
 * that OnDestroy treats it differently from a plain resume. The player's input and HUD are looked
 * up in Awake and checked at each use.
 */
#include "ui/popups/game_popup_pause.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_hud.h"
#include "actors/player/actor_input.h"
#include "common/spine/scene_transition.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/ui/ui_operations.h"
#include "systems/profile/lives.h"
#include "ui/menus/menu_global.h"
#include "ui/popups/menu_keys.h"

ENGINE_REGISTER_TYPE(GamePopup_Pause);
ENGINE_UI_OPERATION(GamePopup_Pause, AskQuit);
ENGINE_UI_OPERATION(GamePopup_Pause, QuitConfirmed);

using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

void GamePopup_Pause::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_modal", _modal);
    a("_quitTitle", _quitTitle);
    a("_quitDescription", _quitDescription);
}

void GamePopup_Pause::Awake() {
    if (Actor* player = Actor_Player::player.get()) {
        _input = player->GetBehaviour<Actor_Input>();
        _hud = player->GetBehaviour<Actor_Hud>();
    }
}

void GamePopup_Pause::Start() {
    GamePopup::Start();
    if (GameState::gameState == GameState::State::Gameplay)
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
}

void GamePopup_Pause::Update() {
    GamePopup::Update();
    // Without this, a popup on its way out could put the game back into pause below.
    if (isClosing()) return;
    auto* system = _input ? _input->inputSystem_Character() : nullptr;
    // Escape backs out of one thing: a menu or the quit question on top takes it first.
    const bool keyTaken = engine::Input::GetKeyDown(engine::KeyCode::Escape) && !MenuKeys::EscapePending();
    if (system && system->pause.onDown() && !keyTaken && !MenuGlobal::menuOpen() && !GamePopup_Modal::top() &&
        GameState::gameplaySubstate == GameState::GameplaySubstate::UIPause) {
        // The press is used up here, so whatever asks MenuKeys for it later in the frame does not
        // act on it too.
        MenuKeys::TakeEscape();
        Close();
        return;
    }
    if (GameState::gameState == GameState::State::Gameplay ||
        GameState::gameplaySubstate == GameState::GameplaySubstate::UINoPause)
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
}

void GamePopup_Pause::Close() {
    if (auto* hud = _hud.get()) hud->UnPause();
    SceneTransitionRequest request;
    request.unloadScenes = std::vector<std::string>{"MenuGlobal"};
    SceneTransition::Transition(std::move(request));
    GamePopup::Close();
}

void GamePopup_Pause::AskQuit() {
    auto* modal = _modal.get();
    if (!modal) {
        QuitConfirmed();
        return;
    }
    modal->Initialize(_quitTitle.get(), _quitDescription.get(), true);
    engine::Ref<GamePopup_Pause> self(this);
    // Cancel has no action of its own; the last argument makes both buttons close the question.
    modal->AddButtonEvents(
        [self] {
            if (auto* p = self.get()) p->QuitConfirmed();
        },
        nullptr, true);
}

void GamePopup_Pause::QuitConfirmed() {
    // Set before Close, so that OnDestroy knows of the quit however soon it runs.
    _quitting = true;
    Close();
    Lives::SetLives(-1);
    if (auto* hud = _hud.get()) hud->GameOver();
}

void GamePopup_Pause::OnDestroy() {
    if (!_quitting) {
        GamePopup::OnDestroy();
        return;
    }
    // Game over keeps the game paused, whatever the quit question gave back as it went first.
    if (GameState::gameState == GameState::State::Gameplay)
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
}
