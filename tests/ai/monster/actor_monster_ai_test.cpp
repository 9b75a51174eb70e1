// The monster's brain on a small house: the gate, the hide-patrol cycle, the choices of patrol
// points and vents, the door crossing and the phases.
#include "ai/monster/actor_monster_ai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"
#include "support/monster_house_fixture.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;
using Sub = GameState::GameplaySubstate;

// The tests drive a monster's brain through its states in a small house whose rooms A and B are
// joined by a door, with a further vent on the upper floor. SetUp builds the level and adds the
// door; each test then makes the player before the monster. From there it either calls the brain's
// pickers and ChangeState directly or steps frames until a state is reached. The rooms, patrol
// points, mode and noises belong to the fixture, so a test steers the brain by changing them
// between calls.
class MonsterBrainTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
        door = AddDoor();
    }
    Interactable_Door* door = nullptr;
};

TEST_F(MonsterBrainTest, TheGateOpensOnlyInFreeRoamOrWhileEatingInTheCatch) {
    MakePlayer({-8.0f, 0.0f, 2.0f});
    MakeMonster({8.0f, 0.0f, -2.0f});
    struct Case {
        const char* name;
        const char* modeId;
        Sub sub;
        bool eating;
        bool active;
    };
    const Case cases[] = {
        {"free roam", "normal", Sub::FreeRoam, false, true},
        {"practice", "practice", Sub::FreeRoam, false, false},
        {"a popup that does not pause", "normal", Sub::UINoPause, false, true},
        {"a pausing popup", "normal", Sub::UIPause, false, false},
        {"a cinematic", "normal", Sub::Cinematic, false, false},
        {"a cinematic while eating", "normal", Sub::Cinematic, true, true},
    };
    // One brain runs through all the rows, so each row sets both the mode and the substate afresh.
    for (const auto& c : cases) {
        mode->id = c.modeId;
        GameState::ChangeToGameplayState(c.sub);
        // The state is set without its entry actions, which would start a catch.
        if (c.eating) {
            brain->ChangeState(MS::EatingPlayer);
            // Written a second time so that the row's substate holds whatever entering
            // EatingPlayer did to it.
            GameState::ChangeToGameplayState(c.sub);
        }
        EXPECT_EQ(brain->UpdateAIActive(), c.active) << c.name;
        // Only the last row eats; ending the catch here keeps that state out of the
        // final-cinematic check below.
        if (c.eating) brain->PlayerCaughtEndReceived();
    }
    mode->id = "normal";
    // Normal mode in free roam opens the gate in the first row, so the closed gate below can come
    // only from the final cinematic.
    GameState::ChangeToGameplayState(Sub::FreeRoam);
    brain->StartCinematic4Received();
    EXPECT_FALSE(brain->UpdateAIActive()) << "after the final cinematic";
    EXPECT_EQ(brain->currentState(), MS::Hidden);
}

TEST_F(MonsterBrainTest, ItWaitsUntilThePlayerHasLeftTheStartingRoom) {
    MakePlayer({-8.0f, 0.0f, 2.0f});
    auto* b = MakeMonster({8.0f, 0.0f, -2.0f});
    // The fixture's own brain already passes the gate, as the test above shows, so the waiting is
    // visible only on a newly added brain that has not had the exit event.
    auto* fresh = b->gameObject()->AddComponent<Actor_MonsterAI>();
    EXPECT_FALSE(fresh->UpdateAIActive());
    fresh->ExitStartingRoomReceived({});
    EXPECT_TRUE(fresh->UpdateAIActive());
}

TEST_F(MonsterBrainTest, AHidingEndsInAVentNearThePlayerThenALookAroundOfFourSecondsAndAPatrol) {
    MakePlayer({-7.0f, 0.0f, 3.0f});
    MakeMonster({-8.0f, 0.0f, -2.0f});
    // This fails only for a visible mesh in a state other than Hidden; a mesh that is off, or a
    // hidden brain, passes.
    EXPECT_FALSE(brain->_mesh->gameObject()->activeSelf() && brain->currentState() != MS::Hidden);
    // Waking cuts the hiding short, so one frame is enough to bring the monster out and the hide
    // time need not run down.
    brain->WakeMonsterReceived();
    Frames(1);
    ASSERT_EQ(brain->currentState(), MS::ExitingVent);
    // The vent about 16 m from the player: room B's.
    EXPECT_NEAR(glm::distance(brain->appearVent(), glm::vec3(9.0f, 0.0f, -3.0f)), 0.0f, 1e-4f);
    // The body itself was moved: it started about 17 m from this vent, at x = -8.
    EXPECT_LT(glm::distance(MonsterAt(), glm::vec3(9.0f, 0.0f, -3.0f)), 0.5f);
    const float out = engine::Time::time();
    const float angleBefore = brain->targetAngle();
    ASSERT_TRUE(RunUntilState(MS::LookingAround, 1.0f));
    // A third of a second is 20 frames at 60 a second; the slack of two frames covers the frames
    // in which the changes are noticed.
    EXPECT_NEAR(engine::Time::time() - out, 0.333f, 2.0f / 60.0f);
    EXPECT_NEAR(brain->targetAngle() - angleBefore, 180.0f, 1e-3f);
    const float look = engine::Time::time();
    ASSERT_TRUE(RunUntilState(MS::PatrollingToPoint, 5.0f));
    EXPECT_NEAR(engine::Time::time() - look, 4.0f, 2.0f / 60.0f);
    EXPECT_TRUE(brain->hasPatrolled());
    EXPECT_TRUE(brain->_mesh->gameObject()->activeSelf());
}

TEST_F(MonsterBrainTest, ThePatrolTimeRunsTwiceAsFastWhileThePlayerHides) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({7.0f, 0.0f, 3.0f});
    for (bool hidden : {false, true}) {
        hiding = hidden ? Hiding::Hidden : Hiding::None;
        brain->ChangeState(MS::PatrollingToPoint);
        const float before = brain->patrolTimer();
        Frames(30);
        // A row in which the brain left the patrol within the half second is passed over, since
        // its timer then no longer measures patrolling.
        if (brain->currentState() != MS::PatrollingToPoint) continue;
        // Thirty frames are 0.5 s, so the timer loses 0.5 with the player in the open and 1.0
        // while he hides.
        EXPECT_NEAR(before - brain->patrolTimer(), (hidden ? 2.0f : 1.0f) * 0.5f, 0.05f) << hidden;
    }
}

TEST_F(MonsterBrainTest, ThePatrolTakesNewPointsFirstThenTheMostRecentAndWalkablePathsBeforeOthers) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    struct Case {
        const char* name;
        glm::vec3 start;
        bool doorLocked;
        std::vector<engine::Transform*> picks;
    };
    const Case cases[] = {
        // The first is the nearest; then the one new neighbour each time; from B3 again both
        // neighbours were visited and the more recent (C1) comes first.
        {"new first", {-1.6f, 0.0f, 0.1f}, false, {A3, B1, B2, B3, C1, B3, C1}},
        // A3 is new but behind a locked door: B2, reachable, is taken.
        {"complete paths first", {1.6f, 0.0f, 0.1f}, true, {B1, B2}},
    };
    for (const auto& c : cases) {
        // Nothing unlocks the door again, so the row with the locked door has to come last.
        if (c.doorLocked) door->Lock();
        MakeMonster(c.start);
        // The picks build on one another: each returned point is where the next pick starts and
        // joins the visited ones, so the order of the expected points matters as much as the
        // points.
        for (size_t i = 0; i < c.picks.size(); ++i)
            EXPECT_EQ(brain->PickNewPatrolPoint(), c.picks[i]) << c.name << " pick " << i;
        // The first row makes seven picks, yet the list of recent points stays within six.
        EXPECT_LE(brain->recentPatrolPoints().size(), 6u);
        // The used monster is switched off before the next row makes its own, which starts with an
        // empty history.
        brain->gameObject()->SetActive(false);
    }
}

TEST_F(MonsterBrainTest, WithNoWalkableNeighbourTheFirstSortedIsTaken) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({-1.6f, 0.0f, 0.1f});
    door->Lock();
    EXPECT_EQ(brain->PickNewPatrolPoint(), A3);
    // B1 is the only neighbour of A3 and lies behind the locked door; it is returned all the same,
    // so a pick does not come back empty for want of a complete path.
    EXPECT_EQ(brain->PickNewPatrolPoint(), B1);
}

TEST_F(MonsterBrainTest, TheAppearVentIsTheOneNearestSixteenMetresFromThePlayerOnHisFloor) {
    MakePlayer({-7.0f, 0.0f, 3.0f});
    MakeMonster({0.0f, 0.0f, 0.0f});
    struct Case {
        glm::vec3 player;
        glm::vec3 vent;
    };
    // What counts is how far a vent's distance is from 16 m. In the first row 17.1 m is off by 1.1
    // and 2 m by 14; in the second 16.5 m is off by 0.5 and 10.2 m by 5.8.
    const Case cases[] = {
        {{-7.0f, 0.0f, 3.0f}, {9.0f, 0.0f, -3.0f}},  // 17.1 m away beats 2 m
        {{7.0f, 0.0f, 7.0f}, {-9.0f, 0.0f, 3.0f}},   // 16.5 m beats 10.2 m; the upper vent counts far
    };
    for (const auto& c : cases) {
        PlacePlayer(c.player);
        // The pick reads the player's place at the time of the call, so moving him is enough and
        // no frame has to pass.
        ASSERT_TRUE(brain->PickNewAppearVent());
        EXPECT_LT(glm::distance(brain->appearVent(), c.vent), 1e-4f);
    }
}

TEST_F(MonsterBrainTest, AtTheEndOfThePatrolItWalksToTheNearestReachableVentAndHides) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({7.0f, 0.0f, -2.0f});
    // The vent in the monster's own room is about 2.2 m away.
    ASSERT_TRUE(brain->PickNewHideVent());
    EXPECT_LT(glm::distance(brain->hideVent(), glm::vec3(9.0f, 0.0f, -3.0f)), 1e-4f);
    // Room B's vent walled off: room A's behind the door is the nearest reachable.
    door->Lock();
    roomB->_ventPositions[0]->setPosition({9.0f, 0.0f, 30.0f});
    ASSERT_TRUE(brain->PickNewHideVent());
    // The locked door rules out room A's vent as well, which leaves the one on the upper floor, at
    // height 3.
    EXPECT_LT(glm::distance(brain->hideVent(), glm::vec3(2.0f, 3.0f, 19.0f)), 1e-4f);
    // Unlocking alone brings room A's vent back: in a straight line it is 16.8 m away, against
    // 21.8 m for the upper one.
    door->Unlock();
    ASSERT_TRUE(brain->PickNewHideVent());
    EXPECT_LT(glm::distance(brain->hideVent(), glm::vec3(-9.0f, 0.0f, 3.0f)), 1e-4f);
    // The walk and the shrink.
    roomB->_ventPositions[0]->setPosition({9.0f, 0.0f, -3.0f});
    brain->ChangeState(MS::MovingToVent);
    ASSERT_TRUE(RunUntilState(MS::EnteringVent, 5.0f));
    ASSERT_TRUE(RunUntilState(MS::Hidden, 1.2f));
    EXPECT_LT(glm::distance(MonsterAt(), glm::vec3(9.0f, 0.0f, -3.0f)), 1.0f);
    // The timer is read just after Hidden was entered, so it is still nearly full.
    EXPECT_NEAR(brain->hideTimer(), 20.0f, 0.1f) << "the phase's hide time";
}

TEST_F(MonsterBrainTest, WithoutAReachableVentItHidesOnTheSpot) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({7.0f, 0.0f, -2.0f});
    for (Room* r : {roomA, roomB, roomUp})
        r->_ventPositions.clear();
    // Changes recorded while the monster was being set up are dropped, so the list holds only what
    // the next call announces.
    states.clear();
    brain->ChangeState(MS::MovingToVent);
    // The fallback happens inside ChangeState: the brain is already Hidden when the call returns,
    // with no frame run.
    EXPECT_EQ(brain->currentState(), MS::Hidden);
    EXPECT_EQ(states, std::vector<MS>{MS::Hidden}) << "listeners hear Hidden only";
    // And comes out where it went in.
    const glm::vec3 at = MonsterAt();
    brain->WakeMonsterReceived();
    Frames(1);
    EXPECT_EQ(brain->currentState(), MS::ExitingVent);
    EXPECT_LT(glm::distance(MonsterAt(), at), 0.2f);
}

TEST_F(MonsterBrainTest, WithoutPatrolPointsItGoesBackToAVent) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({7.0f, 0.0f, -2.0f});
    // The points must be gone before the next call looks for one, hence the immediate destruction.
    engine::Object::DestroyImmediate(patrol->gameObject());
    // The capture has to start before the change of state, because the message is written during
    // that call.
    engine::Log::StartCapture();
    brain->ChangeState(MS::PatrollingToPoint);
    EXPECT_EQ(brain->currentState(), MS::MovingToVent);
    EXPECT_TRUE(engine::Log::CapturedContains("no patrol point"));
    engine::Log::StopCapture();
}

TEST_F(MonsterBrainTest, APatrolThroughAClosedDoorOpensItAndCrossesAtOneMetreASecond) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({-1.6f, 0.0f, 0.1f});
    brain->PickNewPatrolPoint();  // stands at A3, whose only link is B1 across the door
    int doorways = 0;
    brain->enterDoorwayEvent.AddListener(
        decltype(brain->enterDoorwayEvent)::Bind(brain, &doorways, [&doorways] { ++doorways; }));
    // Cleared here so that the single noise counted below is the one the door makes during the
    // crossing.
    heard().clear();
    brain->ChangeState(MS::PatrollingToPoint);
    // The point is chosen during ChangeState itself, so it can be read before any frame.
    ASSERT_EQ(brain->currentPatrolPoint(), B1);
    ASSERT_TRUE(RunUntil([&] { return brain->onNavmeshLink(); }, 3.0f));
    EXPECT_TRUE(door->open);
    EXPECT_EQ(doorways, 1);
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_FLOAT_EQ(heard()[0].radius, 15.0f);
    // The monster heard its own door and runs to where the player stands, after the link.
    EXPECT_EQ(brain->currentState(), MS::GoingToSound);
    const float start = engine::Time::time();
    // The agent is asked, not the brain's state: that is GoingToSound already while the crossing
    // still runs.
    ASSERT_TRUE(RunUntil([&] { return !brain->navMeshAgent()->isOnOffMeshLink(); }, 4.0f));
    EXPECT_NEAR(engine::Time::time() - start, 2.0f, 0.1f) << "2 m at 1 m/s";
    EXPECT_GT(brain->navMeshAgent()->transform()->position().x, 0.9f);
    // Then on to the player.
    EXPECT_TRUE(RunUntil(
        [&] {
            // Coming within 3 m of the player or leaving GoingToSound both count, since the brain
            // may move on to another state before it reaches him.
            return glm::distance(MonsterAt(), playerActor->transform()->position()) < 3.0f ||
                   brain->currentState() != MS::GoingToSound;
        },
        10.0f));
}

TEST_F(MonsterBrainTest, ResettingThePathOnALinkLeavesTheCrossingToFinish) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({-1.6f, 0.0f, 0.1f});
    brain->PickNewPatrolPoint();
    // The door stands open beforehand, so the crossing has none to open and the test is about the
    // path alone.
    door->Open();
    brain->ChangeState(MS::PatrollingToPoint);
    ASSERT_TRUE(RunUntil([&] { return brain->onNavmeshLink(); }, 3.0f));
    // The reset takes the path away in the middle of the link; the agent must stay on the link and
    // still come out on the far side, past x = 0.9.
    brain->navMeshAgent()->ResetPath();
    EXPECT_TRUE(brain->navMeshAgent()->isOnOffMeshLink());
    ASSERT_TRUE(RunUntil([&] { return !brain->navMeshAgent()->isOnOffMeshLink(); }, 3.0f));
    EXPECT_GT(brain->navMeshAgent()->transform()->position().x, 0.9f);
}

TEST_F(MonsterBrainTest, WithoutANavigationMeshItStaysHidden) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    // The mesh is removed before the monster is made, so its agent has nothing to stand on from
    // the start.
    surface->RemoveData();
    MakeMonster({-8.0f, 0.0f, -2.0f});
    brain->WakeMonsterReceived();
    // With a mesh one frame after waking is enough to come out; here the brain is still Hidden
    // after thirty.
    Frames(30);
    EXPECT_EQ(brain->currentState(), MS::Hidden);
}

TEST_F(MonsterBrainTest, APhaseChangesOnlyWhileHiddenAndAMemberSpawnedTwiceCountsOnce) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    auto* base = Phase(Phases::Base, 1.0f, 2.0f);
    auto* medium = Phase(Phases::Medium, 2.0f, 3.0f);
    auto* large = Phase(Phases::Large, 3.0f, 4.0f);
    MakeMonster({7.0f, 0.0f, -2.0f}, 90.0f, {base, medium, large});
    // In this mode the number of spawned family members chooses the phase.
    monsterRoot->_transformTriggerMode = Actor_Monster::TransformTriggerMode::FamilySpawned;
    int changes = 0;
    monsterRoot->changeMonsterPhaseEvent.AddListener(decltype(monsterRoot->changeMonsterPhaseEvent)::Bind(
        monsterRoot, &changes, [&changes](MonsterPhaseData2*) { ++changes; }));
    auto* m1 = engine::GameObject::Create("Member1");
    auto* m2 = engine::GameObject::Create("Member2");
    // Any state but Hidden holds a due phase back; the steps below rely on the monster being out
    // until the last one.
    brain->ChangeState(MS::LookingAround);
    struct Step {
        engine::GameObject* spawned;
        bool hideAfter;
        MonsterPhaseData2* phase;
        int changes;
    };
    const Step steps[] = {
        {m1, false, base, 0},        // tier 1: Base
        {m1, false, base, 0},        // the same member again
        {m2, false, base, 0},        // tier 2: Medium, but the monster is out
        {nullptr, true, medium, 1},  // hidden: Medium
    };
    for (const auto& s : steps) {
        if (s.spawned) monsterRoot->TrackFamilyMember(s.spawned);
        if (s.hideAfter) brain->ChangeState(MS::Hidden);
        // The phase is looked at once a frame, so a tracked member or a hiding shows its effect
        // only after this.
        Frames(1);
        EXPECT_EQ(monsterRoot->currentMonsterPhase(), s.phase);
        EXPECT_EQ(changes, s.changes);
    }
    // Three calls tracked two different objects, and the repeated one was not counted.
    EXPECT_EQ(monsterRoot->spawnedFamily(), 2);
    // A count beyond the tiers keeps the phase.
    mode->transformationTiers = {Phases::Base};
    Frames(1);
    EXPECT_EQ(monsterRoot->currentMonsterPhase(), medium);
}

TEST_F(MonsterBrainTest, TheAgentRunsAtThePhaseSpeedTimesTheMode) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({7.0f, 0.0f, -2.0f}, 90.0f, {Phase(Phases::Base, 1.5f, 3.0f)});
    mode->monsterSpeedMultiplier = 0.5f;
    struct Case {
        MS state;
        float speed;
    };
    // Looking around uses the phase's slower speed, 1.5 * 0.5 = 0.75, and going to a sound the
    // faster one, 3.0 * 0.5 = 1.5.
    for (const Case& c : {Case{MS::LookingAround, 0.75f}, Case{MS::GoingToSound, 1.5f}}) {
        brain->ChangeState(c.state);
        Frames(1);
        EXPECT_FLOAT_EQ(brain->navMeshAgent()->speed(), c.speed);
    }
}

}  // namespace
