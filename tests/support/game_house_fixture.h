#pragma once
// A run as the game starts it: the generated "FarmHouse" and the "Game" scene (player, HUD, map
// panel) with the interface on a 1920x1080 screen.
#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "common/spine/game_state.h"
#include "engine/animation/animation_system.h"
#include "engine/core/startup_hooks.h"
#include "ui/ui_fixture.h"

namespace quarb_test {

class GameHouseTest : public UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        StartUp();
        BeforeScenes();
        engine::StartupHooks::Run(engine::StartupPhase::AfterFirstScene);
        eng().AddSubsystem(std::make_unique<engine::AnimationSystem>());
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        auto game = scenes().LoadScene("Game");
        ASSERT_TRUE(game.ok()) << game.error();
        Frames(2);
        ASSERT_NE(Actor_Player::player.get(), nullptr);
    }
    // Profile changes the run starts from, such as the chapter.
    virtual void BeforeScenes() {}
    // Plays on through the entry cinematics.
    void UntilFreeRoam() {
        for (int i = 0; i < 3000 && !(GameState::gameState == GameState::State::Gameplay &&
                                      GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam);
             ++i)
            Frames(1);
        ASSERT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::FreeRoam);
    }
    template <class T>
    T* Player() {
        return Actor_Player::player->GetBehaviour<T>();
    }
};

}  // namespace quarb_test
