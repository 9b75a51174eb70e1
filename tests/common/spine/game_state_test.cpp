/*
 * Checks the static GameState: which states count as gameplay, when its events are raised, and
 * what caching a state brings back. A change writes the fields first and then raises the events,
 * while a return to the cached state raises none. The state outlives a test, so the fixture resets
 * it before and after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/spine/game_state.h"

namespace {

class GameStateTest : public ::testing::Test {
  protected:
    void SetUp() override { GameState::Reset(); }
    void TearDown() override { GameState::Reset(); }
};

TEST_F(GameStateTest, IsInGameplayByStateAndSubstate) {
    using S = GameState::GameplaySubstate;
    // The substate is already FreeRoam after a reset, but the state is Menu, so the substate alone
    // does not make it gameplay.
    EXPECT_FALSE(GameState::isInGameplay());
    EXPECT_EQ(GameState::gameplaySubstate, S::FreeRoam);
    struct Case {
        S sub;
        bool inGameplay;
    };
    for (auto c : {Case{S::FreeRoam, true}, Case{S::UINoPause, true}, Case{S::UIPause, false},
                   Case{S::Cinematic, false}}) {
        GameState::ChangeToGameplayState(c.sub);
        EXPECT_EQ(GameState::isInGameplay(), c.inGameplay) << static_cast<int>(c.sub);
    }
    // UINoPause counts as gameplay, and the change to the menu leaves it in place, so the false
    // below comes from the state alone.
    GameState::ChangeToGameplayState(S::UINoPause);
    GameState::ChangeToMenuState(GameState::MenuSubstate::GameOver);
    EXPECT_EQ(GameState::gameplaySubstate, S::UINoPause);
    EXPECT_FALSE(GameState::isInGameplay());
}

// The listeners are plain functions, so what they see is kept in statics. These last from test to
// test, and a test clears the order before it reads it.
struct Seen {
    static inline std::vector<int> order;
    static inline GameState::GameplaySubstate subSeenInStateEvent;
    static void OnState(GameState::State s) {
        order.push_back(static_cast<int>(s));
        subSeenInStateEvent = GameState::gameplaySubstate;
    }
    // The offset of 100 keeps substates apart from states in the one list.
    static void OnSub(GameState::GameplaySubstate s) { order.push_back(100 + static_cast<int>(s)); }
};

TEST_F(GameStateTest, FieldsAreWrittenBeforeEventsWhichRaiseEveryTime) {
    Seen::order.clear();
    GameState::gameStateEvent().AddListener(&Seen::OnState);
    GameState::gameplaySubstateEvent().AddListener(&Seen::OnSub);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    EXPECT_EQ(Seen::subSeenInStateEvent, GameState::GameplaySubstate::Cinematic);
    // Gameplay is 2 and Cinematic is 3, so 2 and then 103 means the state event came before the
    // substate event.
    EXPECT_EQ(Seen::order, (std::vector<int>{2, 103}));
    GameState::ChangeToLoadingState();
    EXPECT_EQ(Seen::order.back(), 1);
}

TEST_F(GameStateTest, CacheAndReturnRestoreWithoutEvents) {
    GameState::ReturnToCachedState();  // nothing cached: nothing changes
    EXPECT_EQ(GameState::gameState, GameState::State::Menu);
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause);
    GameState::CacheCurrentState();
    GameState::ChangeToMenuState(GameState::MenuSubstate::Credits);
    // Cleared after the changes above, so an entry could come only from the return itself.
    Seen::order.clear();
    GameState::gameStateEvent().AddListener(&Seen::OnState);
    GameState::ReturnToCachedState();
    EXPECT_TRUE(Seen::order.empty());
    EXPECT_EQ(GameState::gameState, GameState::State::Gameplay);
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::UIPause);
    // The cache holds the menu substate too: it was Splash when cached, so Credits is undone
    // although the restored state is Gameplay.
    EXPECT_EQ(GameState::menuSubState, GameState::MenuSubstate::Splash);
}

}  // namespace
