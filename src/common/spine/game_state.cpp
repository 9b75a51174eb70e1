/*
 * Keeps the current state and its sub-states in static fields and announces changes through four
 * events. A ChangeTo call writes the fields first, then raises the general state event before any
 * sub-state one, so listeners to either can already read the new values. Caching and returning
 * bypass the events.
 */
#include "common/spine/game_state.h"

#include "engine/core/startup_hooks.h"

GameState::State GameState::gameState = GameState::State::Menu;
GameState::MenuSubstate GameState::menuSubState = GameState::MenuSubstate::Splash;
GameState::GameplaySubstate GameState::gameplaySubstate = GameState::GameplaySubstate::FreeRoam;
GameState::ExternalSubstate GameState::externalSubstate = GameState::ExternalSubstate::Ad;
std::unique_ptr<GameState::GameStatePicker> GameState::_cachedState;

namespace {
GameState::StateEvent g_stateEvent;
GameState::MenuSubstateEvent g_menuEvent;
GameState::GameplaySubstateEvent g_gameplayEvent;
GameState::ExternalSubstateEvent g_externalEvent;
const engine::StaticResetRegistrar g_reset("GameState", &GameState::Reset);
}  // namespace

GameState::StateEvent& GameState::gameStateEvent() {
    return g_stateEvent;
}
GameState::MenuSubstateEvent& GameState::menuSubstateEvent() {
    return g_menuEvent;
}
GameState::GameplaySubstateEvent& GameState::gameplaySubstateEvent() {
    return g_gameplayEvent;
}
GameState::ExternalSubstateEvent& GameState::externalSubstateEvent() {
    return g_externalEvent;
}

void GameState::ChangeToGameplayState(GameplaySubstate s) {
    gameState = State::Gameplay;
    gameplaySubstate = s;
    g_stateEvent.Invoke(State::Gameplay);
    g_gameplayEvent.Invoke(s);
}

void GameState::ChangeToMenuState(MenuSubstate s) {
    gameState = State::Menu;
    menuSubState = s;
    g_stateEvent.Invoke(State::Menu);
    g_menuEvent.Invoke(s);
}

void GameState::ChangeToExternalState(ExternalSubstate s) {
    gameState = State::External;
    externalSubstate = s;
    g_stateEvent.Invoke(State::External);
    g_externalEvent.Invoke(s);
}

// Loading has no sub-state, so the three sub-state fields keep their last values and only the
// general event is raised.
void GameState::ChangeToLoadingState() {
    gameState = State::Loading;
    g_stateEvent.Invoke(State::Loading);
}

bool GameState::isInGameplay() {
    // UIPause and Cinematic give false although the top-level state is Gameplay; UINoPause still
    // counts as playing.
    return gameState == State::Gameplay && (gameplaySubstate == GameplaySubstate::FreeRoam ||
                                            gameplaySubstate == GameplaySubstate::UINoPause);
}

void GameState::CacheCurrentState() {
    // Replaces an earlier snapshot: there is one slot, not a stack, so nested calls keep just the
    // latest.
    _cachedState = std::make_unique<GameStatePicker>(
        GameStatePicker{gameState, menuSubState, gameplaySubstate, externalSubstate});
}

void GameState::ReturnToCachedState() {
    // Without a snapshot the current state stands. The snapshot is kept after use, so a second
    // return restores the same values.
    if (!_cachedState) return;
    gameState = _cachedState->state;
    menuSubState = _cachedState->menuSubState;
    gameplaySubstate = _cachedState->gameplaySubState;
    externalSubstate = _cachedState->externalSubState;
}

void GameState::Reset() {
    gameState = State::Menu;
    menuSubState = MenuSubstate::Splash;
    gameplaySubstate = GameplaySubstate::FreeRoam;
    externalSubstate = ExternalSubstate::Ad;
    _cachedState.reset();
    g_stateEvent.RemoveAllListeners();
    g_menuEvent.RemoveAllListeners();
    g_gameplayEvent.RemoveAllListeners();
    g_externalEvent.RemoveAllListeners();
}
