// The caught sequence: its timing, the view's blend, the life lost, the screens it opens and
// the respawn.
#include "ai/monster/actor_caught.h"

#include <gtest/gtest.h>

#include "common/spine/camera_fading.h"
#include "engine/core/time.h"
#include "support/monster_house_fixture.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;

// Runs the caught sequence on the small test house and checks when its events come, what it costs
// and how the player gets back. The fixture records each of the four events with its time, and the
// tests run frames until enough have arrived, then compare names, times and game state. In order
// they are start, scream, end and wake, so `events.size() >= 3` means the catch is over and a
// fourth entry means the player woke.
class CaughtTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        CameraFading::Initialize();
        Build();
        MakePlayer({-3.0f, 0.0f, 0.0f});
        MakeMonster({-5.0f, 0.0f, 0.0f}, 90.0f);
        // The listeners go on after the player is made, because the caught sequence comes with it.
        for (auto* e : {&caught->playerCaughtStartEvent, &caught->playerScreamEvent,
                        &caught->playerCaughtEndEvent, &caught->playerWakeEvent}) {
            auto* log = &events;
            e->AddListener(Orvak::Common::Utility::SecureEvent<>::Bind(caught, e, [log, e, this] {
                log->push_back({EventName(e), engine::Time::time()});
            }));
        }
    }
    // Events are told apart by address, and an unknown one falls through to "wake", so another
    // recorded event needs its own line here.
    const char* EventName(const void* e) const {
        if (e == &caught->playerCaughtStartEvent) return "start";
        if (e == &caught->playerScreamEvent) return "scream";
        if (e == &caught->playerCaughtEndEvent) return "end";
        return "wake";
    }
    struct Raised {
        std::string name;
        float at;
    };
    std::vector<Raised> events;
};

TEST_F(CaughtTest, TheSequenceScreamsAtAQuarterSecondGoesBlackAndCostsALifeAtTwoPointSevenFive) {
    const float t0 = engine::Time::time();
    // Entering this state starts the sequence by itself, and the game is cinematic before a single
    // frame has run.
    brain->ChangeState(MS::EatingPlayer);
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::Cinematic);
    bool blackSeen = false;
    float blackAt = -1.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // Looked at once a frame, keeping just the first moment of full black, since the fade
            // may still change before the end event.
            if (!blackSeen && CameraFading::currentFadeAlpha >= 1.0f) {
                blackSeen = true;
                blackAt = engine::Time::time() - t0;
            }
            return events.size() >= 3;
        },
        4.0f));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].name, "start");
    EXPECT_NEAR(events[0].at - t0, 0.0f, 1e-4f);
    EXPECT_EQ(events[1].name, "scream");
    // Events can land only on frames, so the times are allowed two or three frames of 1/60 s:
    // 0.033 or 0.05 s.
    EXPECT_NEAR(events[1].at - t0, 0.25f, 2.0f / 60.0f);
    EXPECT_EQ(events[2].name, "end");
    EXPECT_NEAR(events[2].at - t0, 2.75f, 3.0f / 60.0f);
    EXPECT_TRUE(blackSeen);
    EXPECT_NEAR(blackAt, 1.35f, 3.0f / 60.0f);
    EXPECT_EQ(Lives::lives(), Lives::maxLives() - 1);
    EXPECT_EQ(livesScreens, 1);
    // The monster hid again at the end.
    EXPECT_EQ(brain->currentState(), MS::Hidden);
}

TEST_F(CaughtTest, ASecondCatchDuringTheSequenceIsIgnored) {
    caught->GetCaught();
    // Ten frames are about 0.17 s, before the scream at 0.25, so the second catch falls well
    // inside the first.
    Frames(10);
    caught->GetCaught();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }, 4.0f));
    // Further frames give a wrongly started second sequence time to show up in the lives or the
    // events.
    Frames(10);
    EXPECT_EQ(Lives::lives(), Lives::maxLives() - 1);
    int starts = 0;
    for (auto& e : events)
        starts += e.name == "start";
    EXPECT_EQ(starts, 1);
}

TEST_F(CaughtTest, AfterTheLivesScreenThePlayerWakesAtTheRespawnAndIsFreeAfterTheWait) {
    // Stands for the lives screen being open, which holds back the wake but not the teleport.
    losingLife = true;
    caught->GetCaught();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }, 4.0f));
    Frames(40);  // the wait after the catch, then the teleport
    EXPECT_LT(glm::distance(playerActor->transform()->position(), respawn->position), 1e-3f);
    EXPECT_EQ(events.size(), 3u) << "no wake while the lives screen shows";
    losingLife = false;
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 4; }, 1.0f));
    EXPECT_EQ(events[3].name, "wake");
    // Waking does not yet free the player; control returns when `_respawnWait` has passed.
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::Cinematic);
    const float woke = engine::Time::time();
    ASSERT_TRUE(
        RunUntil([&] { return GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam; }, 2.0f));
    EXPECT_NEAR(engine::Time::time() - woke, caught->_respawnWait, 2.0f / 60.0f);
}

TEST_F(CaughtTest, TheLastLifeOpensGameOverWithoutATeleportUntilARespawnIsBought) {
    // One life left, so this catch takes the last and leads to game over instead of the lives
    // screen.
    Lives::SetLives(1);
    caught->GetCaught();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }, 4.0f));
    // A full second, longer than the 40 frames within which the teleport happens when lives
    // remain.
    Frames(60);
    EXPECT_EQ(gameOvers, 1);
    EXPECT_EQ(livesScreens, 0);
    const glm::vec3 at = playerActor->transform()->position();
    EXPECT_GT(glm::distance(at, respawn->position), 1.0f);
    EXPECT_EQ(events.size(), 3u);
    // Picks up where the last catch stopped: the player is moved to the respawn and the wake event
    // follows.
    caught->StartReset(true);
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 4; }, 1.0f));
    EXPECT_LT(glm::distance(playerActor->transform()->position(), respawn->position), 1e-3f);
}

TEST_F(CaughtTest, ViewAnglesBlendTheShortWay) {
    struct Case {
        float in;
        float out;
    };
    // Angles come out above -180 and up to 180: 350 becomes 350 - 360 = -10, -190 becomes 170, and
    // 180 itself stays positive.
    for (const Case& c :
         {Case{350.0f, -10.0f}, Case{180.0f, 180.0f}, Case{-190.0f, 170.0f}, Case{10.0f, 10.0f}})
        EXPECT_FLOAT_EQ(Actor_Caught::SignedAngle(c.in), c.out) << c.in;
}

TEST_F(CaughtTest, AMonsterStraightAboveDragsTheViewNowhereAndNothingTurnsNaN) {
    // Straight above, the horizontal direction between the two has no length, and normalising it
    // would give NaN in the player's position.
    brain->transform()->setPosition(playerActor->transform()->position() + glm::vec3(0.0f, 2.0f, 0.0f));
    caught->GetCaught();
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 3; }, 4.0f));
    const glm::vec3 p = playerActor->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
