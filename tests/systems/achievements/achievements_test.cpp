/*
 * Drives the achievements through the game's own events and checks what reaches the local account
 * and the log. A test starts the game, builds a player with EnterGame, fires events, and calls
 * Settle before it reads progress with Steps or looks for unlock lines in the captured log.
 * Database events go through GameEventManager by way of Raise; the others are invoked on the class
 * or component that owns them.
 */
#include "systems/achievements/achievements.h"

#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_game_stats.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/games_service_overlay.h"
#include "systems/achievements/achievement_database.h"
#include "systems/authentication/authentication.h"
#include "systems/inventory/inventory.h"
#include "systems/services_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

class AchievementsTest : public quarb_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Capture starts after the base set-up and stops before its tear-down, so the log checks
        // cover the test itself.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        ServicesTest::TearDown();
    }
    // The player of a run in the "Game" scene, with the behaviours the achievements hear.
    void EnterGame() {
        game = eng().scenes().CreateScene("Game");
        auto* go = engine::GameObject::Create("Player", game);
        stats = go->AddComponent<Actor_GameStats>();
        tool = go->AddComponent<Actor_MultiTool>();
        auto* actor = go->AddComponent<Actor>();
        // The behaviours are listed before RefreshDictionary so that it can take them in, and the
        // actor becomes the current player once it is complete.
        actor->actorBehaviours = {stats.get(), tool.get()};
        actor->RefreshDictionary();
        Actor_Player::player = actor;
    }
    void Raise(engine::Ref<Orvak::Common::GameEvents::GameEventData> e) {
        GameEventManager::Invoke(e.get(), {});
    }
    GameEventDatabase& events() { return *GameEventDatabase::instance(); }
    // `id` must be known to the account, since the lookup's result is dereferenced unchecked.
    int Steps(const std::string& id) { return *Account()->AchievementProgress(id); }

    engine::Scene* game = nullptr;
    engine::Ref<Actor_GameStats> stats;
    engine::Ref<Actor_MultiTool> tool;
};

// Each trigger is fired once. Four achievements unlock on that one step; Sugar Rush needs five, so
// its step counts but no unlock line may appear.
TEST_F(AchievementsTest, FiveTriggersReportFiveAchievements) {
    StartGame();
    EnterGame();
    Raise(events().exitStartingRoomEvent);
    Raise(events().collectFamilyEvent);
    Inventory::collectedAllCluesEvent().Invoke();
    stats->Won();
    tool->allUniqueModulesCollectedEvent.Invoke();
    Actor_MonsterAI::ateCupcakeEvent().Invoke();
    Settle();
    struct Case {
        const char* name;
        const char* id;
        int steps;
        bool toast;
    } cases[] = {
        {"Sucked Up!", "ach_sucked_up", 1, true},   {"On the Case", "ach_on_the_case", 1, true},
        {"What's Next", "ach_whats_next", 1, true}, {"Multitool Master", "ach_multitool_master", 1, true},
        {"Sugar Rush", "ach_sugar_rush", 1, false},
    };
    for (auto& c : cases) {
        auto* data = AchievementDatabase::instance()->GetAchievement(c.name);
        ASSERT_NE(data, nullptr) << c.name;
        EXPECT_EQ(data->googleId, c.id);
        EXPECT_EQ(Steps(c.id), c.steps) << c.name;
        EXPECT_EQ(engine::Log::CapturedContains(std::string("achievement unlocked: ") + c.name), c.toast)
            << c.name;
    }
    auto* overlay = engine::LocalGamesService::Find()->overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->toastShowing());
}

// Five cupcakes give steps 1 to 5, with the unlock line absent until the fifth. Settling inside
// the loop lets each step be read before the next report.
TEST_F(AchievementsTest, AnIncrementalAchievementTakesOneStepPerReport) {
    StartGame();
    EnterGame();
    Raise(events().exitStartingRoomEvent);
    for (int i = 1; i <= 5; ++i) {
        Actor_MonsterAI::ateCupcakeEvent().Invoke();
        Settle();
        EXPECT_EQ(Steps("ach_sugar_rush"), i);
        EXPECT_EQ(engine::Log::CapturedContains("achievement unlocked: Sugar Rush"), i == 5);
    }
    // A sixth report changes nothing: progress stays at 5 and the unlock line isn't written again.
    Actor_MonsterAI::ateCupcakeEvent().Invoke();
    Settle();
    EXPECT_EQ(Steps("ach_sugar_rush"), 5);
    EXPECT_EQ(engine::Log::CapturedCount("achievement unlocked: Sugar Rush"), 1);
}

TEST_F(AchievementsTest, ListenersDoNotPileUpOverSignInsAndRuns) {
    StartGame();
    // Signing in a second time must not register the listeners again, so both counts stay at 1.
    Authentication::Authenticate();
    eng().RunFrames(2);
    EXPECT_EQ(GameEventManager::Find(events().collectFamilyEvent.get())->registrationCount(), 1u);
    EXPECT_EQ(GameEventManager::Find(events().exitStartingRoomEvent.get())->registrationCount(), 1u);

    for (int run = 0; run < 2; ++run) {
        EnterGame();
        // Leaving the starting room twice in one run.
        Raise(events().exitStartingRoomEvent);
        Raise(events().exitStartingRoomEvent);
        Actor_MonsterAI::ateCupcakeEvent().Invoke();
        Settle();
        // One cupcake per run gives 1 after the first run and 2 after the second; a listener left
        // over from the first run would push the second total higher.
        EXPECT_EQ(Steps("ach_sugar_rush"), run + 1);
        eng().scenes().UnloadSceneNow(game);
    }
    // After the game scene unloads nothing reports.
    Actor_MonsterAI::ateCupcakeEvent().Invoke();
    Settle();
    EXPECT_EQ(Steps("ach_sugar_rush"), 2);
}

TEST_F(AchievementsTest, NothingIsReportedWithoutASignIn) {
    // Set before StartGame, so that the sign-in made there fails. The triggers still fire, yet
    // both progress values must read 0.
    config.signIn = engine::SignInOutcome::Failure;
    StartGame();
    EnterGame();
    Raise(events().exitStartingRoomEvent);
    Raise(events().collectFamilyEvent);
    Actor_MonsterAI::ateCupcakeEvent().Invoke();
    Settle();
    EXPECT_EQ(Steps("ach_sucked_up"), 0);
    EXPECT_EQ(Steps("ach_sugar_rush"), 0);
}

}  // namespace
