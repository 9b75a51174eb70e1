/*
 * Pairs public static fields, readable from anywhere, with ChangeTo calls that update them and
 * notify listeners. Assigning a field directly raises no event. A sub-state field describes the
 * present only while its own state is current; otherwise it holds the last value it was given. One
 * private snapshot lets a caller leave the current state and later put it back.
 */
#pragma once
// The one global record of what the application is doing: menu, loading, gameplay or handed to
// something outside the game, each with its sub-state.
#include <memory>

#include "common/utility/secure_event.h"

class GameState {
  public:
    enum class State { Menu = 0, Loading = 1, Gameplay = 2, External = 3 };
    enum class MenuSubstate { Splash = 0, Legal = 1, MainMenu = 2, Credits = 3, GameOver = 4 };
    enum class GameplaySubstate { FreeRoam = 0, UIPause = 1, UINoPause = 2, Cinematic = 3 };
    enum class ExternalSubstate { Ad = 0 };

    class StateEvent : public Orvak::Common::Utility::SecureEvent<State> {};
    class MenuSubstateEvent : public Orvak::Common::Utility::SecureEvent<MenuSubstate> {};
    class GameplaySubstateEvent : public Orvak::Common::Utility::SecureEvent<GameplaySubstate> {};
    class ExternalSubstateEvent : public Orvak::Common::Utility::SecureEvent<ExternalSubstate> {};

    // Holds all four values, not just the active pair, so restoring also brings back the
    // sub-states of the inactive states.
    struct GameStatePicker {
        State state;
        MenuSubstate menuSubState;
        GameplaySubstate gameplaySubState;
        ExternalSubstate externalSubState;

        template <class Archive>
        void Serialize(Archive& a) {
            a("state", state);
            a("menuSubState", menuSubState);
            a("gameplaySubState", gameplaySubState);
            a("externalSubState", externalSubState);
        }
    };

    static State gameState;
    static MenuSubstate menuSubState;
    static GameplaySubstate gameplaySubstate;
    static ExternalSubstate externalSubstate;

    // Returned by reference so that callers add their listeners to the one shared instance.
    static StateEvent& gameStateEvent();
    static MenuSubstateEvent& menuSubstateEvent();
    static GameplaySubstateEvent& gameplaySubstateEvent();
    static ExternalSubstateEvent& externalSubstateEvent();

    static void ChangeToGameplayState(GameplaySubstate newSubstate);
    static void ChangeToMenuState(MenuSubstate newSubstate);
    static void ChangeToExternalState(ExternalSubstate newSubstate);
    static void ChangeToLoadingState();
    static bool isInGameplay();
    static void CacheCurrentState();
    static void ReturnToCachedState();

    // Back to the first state, with no listeners (tests boot the game again in one process).
    static void Reset();

  private:
    // Null until CacheCurrentState runs and again after Reset; ReturnToCachedState then does
    // nothing.
    static std::unique_ptr<GameStatePicker> _cachedState;
};
