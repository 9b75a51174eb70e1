// The game's analytics events: store purchases and the run's power-ups and first victory.
#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "actors/player/actor_analytics.h"
#include "actors/player/actor_game_stats.h"
#include "actors/powerups/actor_powerups.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "systems/inventory/powerup_data.h"
#include "systems/inventory/store_item_data.h"
#include "systems/leaderboards/leaderboard.h"
#include "systems/services_fixture.h"
#include "ui/store/ui_store.h"
#include "ui/tutorial/ui_tutorial_door.h"

namespace {

// Fires the game's own events and reads back the lines written to the analytics log in the test's
// directory. The game is already started in SetUp; a test adds a Player when the event is heard by
// one of its behaviours.
class AnalyticsEventsTest : public quarb_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        StartGame();
    }
    // A run's player with the behaviours the analytics hear.
    engine::GameObject* Player() {
        auto* go = engine::GameObject::Create("Player");
        stats = go->AddComponent<Actor_GameStats>();
        powerups = go->AddComponent<Actor_Powerups>();
        auto* analytics = go->AddComponent<Actor_Analytics>();
        analytics->_tutorialOverTracker.eventName = "tutorial_complete";
        // Parameters are name, type and value, all as text. The type decides how the value is
        // sent, so "3" as an int comes out as the number 3.
        analytics->_tutorialOverTracker.parameters = {{"door", "string", "front"}, {"step", "int", "3"}};
        auto* actor = go->AddComponent<Actor>();
        actor->actorBehaviours = {stats.get(), powerups.get(), analytics};
        // Awake is called by hand after the behaviours are listed, so that they are in place when
        // it runs.
        actor->Awake();
        return go;
    }
    PowerupData* Powerup(const char* file) { return eng().assets().Find<PowerupData>(file); }

    engine::Ref<Actor_GameStats> stats;
    engine::Ref<Actor_Powerups> powerups;
};

TEST_F(AnalyticsEventsTest, APurchaseSendsItsItemAndQuantity) {
    auto* offer = eng().assets().Find<StoreItemData>("assets/store/powerups/ninja.json");
    ASSERT_NE(offer, nullptr);
    UI_Store::itemPurchasedEvent().Invoke(offer, 3);
    auto lines = AnalyticsLines("item_purchased");
    ASSERT_EQ(lines.size(), 1u);
    // The dump is compared as text, so the order of the keys counts as well as their values.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"id":"Ninja","amount":3})");
}

// Power-ups are counted during the run and sent as one line when the player is destroyed. Ninja,
// NewShoes, Ninja gives 2 and 1 with a total of 3; a run without any still sends its total of 0.
TEST_F(AnalyticsEventsTest, TheRunsPowerupsAreSentWhenThePlayerGoes) {
    struct Case {
        std::vector<const char*> used;
        const char* params;
    } cases[] = {
        {{"assets/powerups/ninja.json", "assets/powerups/new_shoes.json", "assets/powerups/ninja.json"},
         R"({"NewShoes":1,"Ninja":2,"total_used":3})"},
        {{}, R"({"total_used":0})"},
    };
    for (auto& c : cases) {
        auto* player = Player();
        for (auto* file : c.used)
            powerups->powerupUsedEvent.Invoke(Powerup(file));
        EXPECT_TRUE(AnalyticsLines("item_stats").empty());
        engine::Object::DestroyImmediate(player);
        auto lines = AnalyticsLines("item_stats");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0]["params"].dump(), c.params);
        EXPECT_EQ(AnalyticsLines("game_over").size(), 0u) << "no game-over event configured here";
        // Lines add up in this file, so it is removed to let the next case expect one line again.
        std::filesystem::remove(dir_.path() / "analytics.jsonl");
    }
}

TEST_F(AnalyticsEventsTest, OnlyTheFirstWinOfTheProfileIsAFirstVictory) {
    // Two winning runs with one profile must leave a single line: by the second win, the first
    // run's score has already been sent.
    for (int run = 0; run < 2; ++run) {
        auto* player = Player();
        stats->statsItem.time = 123.5f;
        stats->statsItem.difficulty = "normal";
        stats->statsItem.gameMode = "gamemode_farmhouse";
        stats->Won();
        // The game-over screen keeps the run afterwards.
        Leaderboard::SendScore(stats->statsItem);
        engine::Object::DestroyImmediate(player);
    }
    auto lines = AnalyticsLines("first_victory");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"].dump(), R"({"total_time":123.5})");
}

TEST_F(AnalyticsEventsTest, TheTutorialsEndSendsTheConfiguredEvent) {
    auto* player = Player();
    UI_Tutorial_Door::tutorialCompletedEvent().Invoke();
    auto lines = AnalyticsLines("tutorial_complete");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["params"].dump(), R"({"door":"front","step":3})");
    // With the player gone, nothing is left to turn the event into a line, so the count stays at
    // 1.
    engine::Object::DestroyImmediate(player);
    UI_Tutorial_Door::tutorialCompletedEvent().Invoke();
    EXPECT_EQ(AnalyticsLines("tutorial_complete").size(), 1u);
}

}  // namespace
