// The monster's senses on the small house: sight, awareness, hearing, the close catch, the
// pursuit of a hiding player and the cupcake bait.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/monster/actor_monster_ai.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "support/monster_house_fixture.h"
#include "world/interactables/interactable_cupcake.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;

// Places the player, noises and cupcakes around the monster and checks what its brain notices and
// which state that leads to. Some tests call the brain's steps by hand, with `GatherPlayerInfo`
// first because sight and distance are read from what it gathered, then `CheckForAlert`. Others
// run frames and let the brain move itself from state to state. The door between the two rooms is
// added closed, so it blocks sight until a test opens it or `OpenPlan` takes it away.
class MonsterSensesTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
        door = AddDoor();
    }
    // Takes the walls between the rooms away, for long sight lines.
    void OpenPlan() {
        for (const char* name :
             {"DividerSouth", "DividerNorth", "DoorLintel", "Door", "WallEast", "WallWest"})
            if (auto* go = engine::GameObject::Find(name)) go->SetActive(false);
        Frames(1);
    }
    // Seconds of awareness checks until the player is noticed (at most `limit`).
    float TimeToNotice(float limit) {
        // The checks are called directly without running frames, so neither side moves and
        // gathering the player's data once is enough.
        const float dt = 1.0f / 60.0f;
        brain->ChangeState(MS::LookingAround);
        brain->GatherPlayerInfo();
        for (int i = 1; i <= static_cast<int>(limit / dt); ++i)
            if (brain->CheckForAlert(dt)) return i * dt;
        // A negative time cannot be mistaken for an expected one, so a player never noticed fails
        // the comparison.
        return -1.0f;
    }
    Interactable_Door* door = nullptr;
};

TEST_F(MonsterSensesTest, ThePlayerIsSeenWithinEightyDegreesOrTwoMetresBehind) {
    MakePlayer({0.0f, 0.0f, 0.0f});
    MakeMonster({-5.0f, 0.0f, 0.0f}, 90.0f);  // facing +x
    struct Case {
        const char* name;
        glm::vec3 player;
        bool inView;
        bool noticeable;
    };
    // Degrees are measured from the monster's view along +x, at a distance `d` from it: 79 degrees
    // at 3 m gives about (-4.43, 0, 2.94).
    auto at = [](float degrees, float d) {
        const float r = glm::radians(degrees);
        return glm::vec3(-5.0f + d * std::cos(r), 0.0f, d * std::sin(r));
    };
    // Being in view and being noticeable are separate: 1.9 m behind, the player is outside the
    // view but still raises awareness.
    const Case cases[] = {
        {"79 degrees", at(79.0f, 3.0f), true, true},
        {"81 degrees", at(81.0f, 3.0f), false, false},
        {"1.9 m behind", {-6.9f, 0.0f, 0.0f}, false, true},
        {"2.1 m behind", {-7.1f, 0.0f, 0.0f}, false, false},
    };
    for (const auto& c : cases) {
        PlacePlayer(c.player);
        brain->ChangeState(MS::LookingAround);
        brain->GatherPlayerInfo();
        EXPECT_EQ(brain->playerIsInFOV(), c.inView) << c.name;
        // Awareness may carry over from the case before, so growth is compared rather than the
        // value itself.
        const float before = brain->playerAwareness();
        brain->CheckForAlert(0.1f);
        EXPECT_EQ(brain->playerAwareness() > before, c.noticeable) << c.name;
    }
}

TEST_F(MonsterSensesTest, AwarenessGrowsFasterTheNearerThePlayerAndSlowerWithTheNinja) {
    OpenPlan();
    MakePlayer({0.0f, 0.0f, 0.0f});
    MakeMonster({-9.9f, 0.0f, -1.0f}, 90.0f);
    struct Case {
        float distance;
        bool ninja;
        float seconds;
    };
    // At 12.5 m noticing takes 1 s and at 20 m it takes 2.5 s. The ninja slows the nearer case to
    // the same 2.5 s, so distance and ninja are checked apart.
    for (const Case& c : {Case{12.5f, false, 1.0f}, Case{20.0f, false, 2.5f}, Case{12.5f, true, 2.5f}}) {
        PlacePlayer({-9.9f + c.distance, 0.0f, -1.0f});
        ninja = c.ninja;
        // The tolerance is a little over one step of 1/60 s, as the time found is a whole number
        // of steps.
        EXPECT_NEAR(TimeToNotice(5.0f), c.seconds, 0.02f) << c.distance << (c.ninja ? " ninja" : "");
        EXPECT_EQ(brain->currentState(), MS::SawPlayer);
    }
}

TEST_F(MonsterSensesTest, AClosedDoorBlocksSight) {
    MakePlayer({3.0f, 0.0f, 0.0f});
    MakeMonster({-3.0f, 0.0f, 0.0f}, 90.0f);
    Frames(1);
    brain->GatherPlayerInfo();
    EXPECT_FALSE(brain->hasSightLineToPlayer());
    door->Open();
    Frames(1);
    // The sight line is a stored result, so it has to be gathered again after the door opens.
    brain->GatherPlayerInfo();
    EXPECT_TRUE(brain->hasSightLineToPlayer());
}

TEST_F(MonsterSensesTest, NoisesAboveAreHeardWithinTheirRadiusOverOneAndAQuarterAndBelowAlways) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({-5.0f, 0.0f, 0.0f}, 90.0f);
    struct Case {
        glm::vec3 offset;
        bool heard;
    };
    const Case cases[] = {
        {{0.0f, 4.0f, 0.0f}, true},    // 4 x 1.25 = 5 < 15
        {{0.0f, 12.0f, 0.0f}, false},  // 15 is not above 15
        {{0.0f, -40.0f, 0.0f}, true},  // below
        {{14.9f, 0.0f, 0.0f}, true},   // across
        {{15.0f, 0.0f, 0.0f}, false},
    };
    for (const auto& c : cases) {
        // A heard noise leaves the monster in `GoingToSound`, so without this reset a later
        // unheard one would look heard.
        brain->ChangeState(MS::LookingAround);
        brain->NoiseReceived(brain->transform()->position() + c.offset, 15.0f);
        EXPECT_EQ(brain->currentState() == MS::GoingToSound, c.heard) << c.offset.x << "," << c.offset.y;
        if (c.heard) {
            // The offset decides only whether the noise is heard. The place remembered is the
            // player's, not the one the noise came from.
            EXPECT_LT(glm::distance(brain->lastKnownPosition(), glm::vec3(-8.0f, 0.0f, 3.0f)), 1e-4f);
        }
    }
    // Hidden or dazed, it hears nothing.
    brain->ChangeState(MS::Hidden);
    // The noise is right at the monster, so distance cannot be the reason it is ignored; the state
    // is.
    brain->NoiseReceived(brain->transform()->position(), 15.0f);
    EXPECT_EQ(brain->currentState(), MS::Hidden);
}

TEST_F(MonsterSensesTest, APlayerWithinAMetreIsCaughtEvenWhileHiding) {
    MakePlayer({-4.2f, 0.0f, 0.0f});
    // The player is 0.8 m away and the monster faces the other way, so the catch depends on
    // neither sight nor the hiding state.
    MakeMonster({-5.0f, 0.0f, 0.0f}, 270.0f);
    hiding = Hiding::Hidden;
    brain->ChangeState(MS::LookingAround);
    Frames(1);
    EXPECT_EQ(brain->currentState(), MS::EatingPlayer);
    EXPECT_TRUE(caught->sequenceRunning());
}

TEST_F(MonsterSensesTest, ACharge) {
    MakePlayer({-2.0f, 0.0f, 2.0f});
    MakeMonster({-8.0f, 0.0f, -2.0f}, 90.0f);
    // From here the brain's own updates carry it through: first from seeing to charging, then over
    // the roughly 7.2 m to the player.
    brain->ChangeState(MS::SawPlayer);
    ASSERT_TRUE(RunUntilState(MS::Charging, 1.0f));
    EXPECT_TRUE(RunUntilState(MS::EatingPlayer, 5.0f));
}

TEST_F(MonsterSensesTest, APlayerSeenHidingIsPulledOutAtTheExitAndOneUnseenIsLookedFor) {
    struct Case {
        const char* name;
        bool seen;
        MS end;
    };
    // Facing 45 degrees the monster looks almost straight at the player; facing 225 it has its
    // back turned from about 7.8 m, far beyond the 2 m at which it notices someone behind it.
    for (const Case& c : {Case{"seen", true, MS::EatingPlayer}, Case{"unseen", false, MS::LookingAround}}) {
        MakePlayer({-2.0f, 0.0f, 3.0f});
        MakeMonster({-8.0f, 0.0f, -2.0f}, c.seen ? 45.0f : 225.0f);
        hideExit = {-2.5f, 0.0f, 2.5f};
        // The player is still climbing in during this one frame, which is when the brain can learn
        // of the hiding place. Going straight to `Hidden` would leave it nothing to see.
        hiding = Hiding::Transitioning;
        brain->ChangeState(MS::Charging);
        Frames(1);
        hiding = Hiding::Hidden;
        EXPECT_EQ(brain->awareOfPlayerInHideable(), c.seen) << c.name;
        EXPECT_TRUE(RunUntil([&] { return brain->currentState() != MS::Charging; }, 8.0f)) << c.name;
        EXPECT_EQ(brain->currentState(), c.end) << c.name;
        if (c.seen) {
            const glm::vec3 p = brain->navMeshAgent()->transform()->position();
            // Measured on the ground plane, so a height difference between agent and exit does not
            // matter. The monster goes to the exit, not to the player's own position.
            EXPECT_LT(glm::distance(glm::vec2(p.x, p.z), glm::vec2(hideExit.x, hideExit.z)), 0.35f);
        }
        // Each case makes a new player and monster, so the old pair is switched off. The catch in
        // the seen case also left the game cinematic, which must be undone before the next one.
        hiding = Hiding::None;
        brain->gameObject()->SetActive(false);
        playerActor->gameObject()->SetActive(false);
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    }
}

TEST_F(MonsterSensesTest, TheFirstVisibleCupcakeIsEatenInASecondThenTheMonsterIsDazedAndLooksTwice) {
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({3.0f, 0.0f, 0.0f}, 90.0f);
    auto cupcake = [&](const char* name, glm::vec3 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        // The brain reads cupcakes from this list through a link, and their order in it matters
        // below.
        cupcakes.emplace_back(go);
        return go;
    };
    cupcake("BehindTheWall", {-0.5f, 0.0f, -3.0f});  // 3.6 m, behind the divider
    // First and Second are both about 2.83 m away and 45 degrees to either side, so neither
    // distance nor angle favours one; the earlier in the list is taken.
    auto* first = cupcake("First", {5.0f, 0.0f, 2.0f});
    cupcake("Second", {5.0f, 0.0f, -2.0f});
    brain->ChangeState(MS::PatrollingToPoint);
    Frames(1);
    ASSERT_EQ(brain->currentState(), MS::GoingForCupcake);
    EXPECT_EQ(brain->currentCupcake(), first);
    ASSERT_TRUE(RunUntilState(MS::EatingCupcake, 3.0f));
    int eaten = 0;
    Actor_MonsterAI::ateCupcakeEvent().AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(brain, &eaten, [&eaten] { ++eaten; }));
    // Timed from the frame on which eating was first seen, hence the two frames of tolerance
    // below.
    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntilState(MS::CupcakeDazed, 2.0f));
    EXPECT_NEAR(engine::Time::time() - start, 1.0f, 2.0f / 60.0f);
    EXPECT_EQ(eaten, 1);
    // One more frame lets the eaten cupcake's object disappear.
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("First"), nullptr);
    const float dazed = engine::Time::time();
    const float angle = brain->targetAngle();
    // Cleared so that entry 0 is the first look after the daze and entry 1 the second.
    states.clear();
    ASSERT_TRUE(RunUntilState(MS::LookingAround, 7.0f));
    EXPECT_NEAR(engine::Time::time() - dazed, 6.0f, 3.0f / 60.0f);
    EXPECT_FLOAT_EQ(brain->targetAngle(), angle) << "the first look does not turn";
    ASSERT_TRUE(RunUntil([&] { return states.size() >= 2; }, 5.0f));
    EXPECT_EQ(states[1], MS::LookingAround);
    // The second look turns half way round from the direction the monster had while dazed.
    EXPECT_FLOAT_EQ(brain->targetAngle(), angle + 180.0f);
}

// Without a test link the brain reads the world's cupcakes, and readies the one it eats.
TEST_F(MonsterSensesTest, WithoutALinkTheBrainTakesTheWorldsCupcakes) {
    // Cleared before patrolling starts, so the brain has to find its bait without the fixture's
    // list.
    Actor_MonsterAI::links().cupcakes = nullptr;
    MakePlayer({-8.0f, 0.0f, 3.0f});
    MakeMonster({3.0f, 0.0f, 0.0f}, 90.0f);
    auto* go = engine::GameObject::Create("Cake");
    go->transform()->setPosition({5.0f, 0.0f, 2.0f});
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Unlike the bare objects of the test above, this one carries the real component, which is how
    // it can be found without a link.
    go->AddComponent<Interactable_Cupcake>();
    brain->ChangeState(MS::PatrollingToPoint);
    Frames(2);
    ASSERT_EQ(brain->currentState(), MS::GoingForCupcake);
    EXPECT_EQ(brain->currentCupcake(), go);
    ASSERT_TRUE(RunUntilState(MS::EatingCupcake, 3.0f));
    Frames(1);
    EXPECT_FALSE(box->enabled()) << "a cupcake being eaten stops colliding";
}

}  // namespace
