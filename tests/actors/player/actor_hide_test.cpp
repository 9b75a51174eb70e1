// Hiding: the facing rule of the spots, the timed way in, the lean, the way out by the exit
// looked at, the catch, the context button and the broken-data cases.
#include "actors/player/actor_hide.h"

#include <memory>

#include <glm/geometric.hpp>

#include "actors/player/actor_hud.h"
#include "ai/monster/actor_caught.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "engine/math/quat.h"
#include "player_fixture.h"
#include "world/interactables/interactable_hiding_spot.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;
using State = Actor_Hide::HidingState;

// Slows hiding down so that its stages can be sampled: at speed 0.25 the move takes 1 / 0.25 = 4
// s, and with the spot's delay of about half a second the way in ends near 4.5 s. The tests wait
// 4.6 s for a full way in or out. exitRuns counts one event shared by the spots.
class HideTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The asset store takes ownership; the pointer it gives back is kept for the triggers and
        // the listener.
        exitEvent = static_cast<GameEventData*>(
            eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/spot_exit.json"));
        GameEventManager::AddListener(
            exitEvent, GameEvent::Bind(this, &exitRuns, [this](const GameEventInfo&) { ++exitRuns; }));
        Floor();
        Spawn();
        FreeRoam();
        hide = actor->GetBehaviour<Actor_Hide>();
        hud = actor->GetBehaviour<Actor_Hud>();
        ASSERT_NE(hide, nullptr);
        ASSERT_NE(hud, nullptr);
        hide->hideSpeed = 0.25f;
        hide->movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        hide->rotationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    }
    // The fixture's spot, whose exit runs the counted event.
    Interactable_HidingSpot* Spot(const char* name, const glm::vec3& at, float yaw = 180.0f,
                                  bool withExit = true) {
        // Hides the base version and calls it, so all spots in these tests carry the counting
        // trigger.
        auto* spot = PlayerFixture::Spot(name, at, yaw, withExit);
        GameEventTrigger trigger;
        trigger.gameEventData = exitEvent;
        spot->_exitGameEventTriggers = {trigger};
        return spot;
    }
    // The player template carries the caught sequence; a stand-in only without it.
    Actor_Caught* AddCaught() {
        if (auto* existing = actor->GetBehaviour<Actor_Caught>()) return existing;
        auto* caught = player->AddComponent<Actor_Caught>();
        actor->AddBehaviour(caught);
        actor->AssignActorReferences();
        return caught;
    }
    void HideIn(Interactable_HidingSpot* spot) {
        spot->Interact(actor);
        Seconds(4.6f);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(hide->hidingState(), State::Hidden);
    }

    GameEventData* exitEvent = nullptr;
    int exitRuns = 0;
    Actor_Hide* hide = nullptr;
    Actor_Hud* hud = nullptr;
};

struct FacingCase {
    float degreesOff;
    bool hides;
};

// HideTest is already a test class, so the parameter comes in through WithParamInterface rather
// than TestWithParam.
class HideFacingTest : public HideTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(HideFacingTest, OnlyFromWithinFortyDegreesOfTheFront) {
    // The spot at the origin faces +z; the player stands 2 m away at the angle off its front.
    auto* spot = Spot("Wardrobe", {0, 0, 0}, 0.0f);
    // The use trigger shares the exit's event, so exitRuns counts uses here.
    GameEventTrigger used;
    used.gameEventData = exitEvent;
    spot->_gameEventTriggers = {used};
    const float r = glm::radians(GetParam().degreesOff);
    // 39 degrees gives (1.26, 0, 1.55) and 41 gives (1.31, 0, 1.51). The player is moved but not
    // turned, so it is the place and not the view that decides.
    movement->OverridePosition({2.0f * std::sin(r), 0.0f, 2.0f * std::cos(r)});
    Frames(1);
    spot->Interact(actor);
    EXPECT_EQ(hide->hidingState() != State::None, GetParam().hides);
    EXPECT_EQ(exitRuns, GetParam().hides ? 1 : 0);  // the base triggers run only on a use
}

// One degree to each side of the limit, the other side of the front by its negative angle, and
// straight behind.
INSTANTIATE_TEST_SUITE_P(Angles, HideFacingTest,
                         ::testing::Values(FacingCase{0.0f, true}, FacingCase{39.0f, true},
                                           FacingCase{41.0f, false}, FacingCase{-41.0f, false},
                                           FacingCase{180.0f, false}));

TEST_F(HideTest, ReachesTheHidePositionAfterDelayAndMoveAndShowsTheButton) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);  // faces the player at the origin
    int started = 0, hidden = 0;
    hide->startHideEvent.AddListener(hide->startHideEvent.Bind(this, &started, [&] { ++started; }));
    hide->hiddenEvent.AddListener(hide->hiddenEvent.Bind(this, &hidden, [&] { ++hidden; }));
    spot->Interact(actor);
    EXPECT_EQ(hide->hidingState(), State::Transitioning);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(spot->CanInteract(actor));  // in use
    // Just short of 4.5 s the move is not finished; the next 0.15 s take it past the end.
    Seconds(4.4f);
    EXPECT_EQ(hide->hidingState(), State::Transitioning);
    EXPECT_GT(glm::distance(Feet(), spot->hidePos()->position()), 0.01f);
    Seconds(0.15f);
    EXPECT_EQ(hide->hidingState(), State::Hidden);
    EXPECT_EQ(hidden, 1);
    EXPECT_LT(glm::distance(Feet(), spot->hidePos()->position()), 1e-3f);
    EXPECT_NEAR(movement->currentYaw(), 180.0f, 0.01f);  // faces along the hide point
    EXPECT_TRUE(hud->contextButtonShown());
    EXPECT_TRUE(spot->occupied());
}

TEST_F(HideTest, MovementInputDoesNotMoveOrTurnWhileTransitioning) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);
    spot->_entryDelay = 1.0f;
    spot->Interact(actor);
    // Full stick on both axes, which would walk a free player well past the tolerance.
    system->moveAxis.setAxisRaw({1.0f, 1.0f});
    system->cameraAxis.setAxisRaw({1.0f, 0.0f});
    Seconds(0.9f);  // still in the delay: nothing moves the player but the hiding
    EXPECT_LT(glm::length(Feet()), 1e-3f);
    EXPECT_NEAR(movement->currentYaw(), 0.0f, 1e-3f);
}

TEST_F(HideTest, LeaningFollowsTheStickAlongTheSpotsRight) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);
    HideIn(spot);
    // Offsets are taken along the hide point's right, so the sign shows the side as well as the
    // distance.
    const glm::vec3 centre = spot->hidePos()->position();
    system->moveAxis.setAxisRaw({1.0f, 0.0f});
    Seconds(0.1f);
    const float partWay = glm::dot(Feet() - centre, spot->hidePos()->right());
    EXPECT_GT(partWay, 0.02f);
    EXPECT_LT(partWay, 0.14f);  // eased, not at once
    Seconds(1.0f);
    EXPECT_NEAR(glm::dot(Feet() - centre, spot->hidePos()->right()), Actor_Hide::kLeanDistance, 2e-3f);
    // Letting go of the stick brings the player back to the centre rather than leaving the lean.
    system->moveAxis.setAxisRaw({0.0f, 0.0f});
    Seconds(1.0f);
    EXPECT_LT(glm::distance(Feet(), centre), 2e-3f);
}

TEST_F(HideTest, LeavesByTheLinkedSpotsExitThatTheCameraLooksAt) {
    auto* a = Spot("Armoire", {0, 0, 3}, 180.0f);
    auto* b = Spot("Chest", {4, 0, 3}, 180.0f);
    a->_connections = {b};
    // The armoire is the one entered; the link is what puts the chest's exit among the choices.
    b->_connections = {a};
    HideIn(a);
    movement->OverrideRotation(90.0f, 0.0f);  // look east, towards the chest's exit
    // One frame with the new view before the exit is chosen from it.
    Frames(1);
    int exits = 0;
    hide->exitHideEvent.AddListener(hide->exitHideEvent.Bind(this, &exits, [&] { ++exits; }));
    hide->Exit();
    EXPECT_FALSE(hud->contextButtonShown());
    EXPECT_EQ(exitRuns, 1);  // the spot's exit triggers
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(hide->hidingState(), State::Transitioning);
    Seconds(4.6f);
    EXPECT_EQ(hide->hidingState(), State::None);
    EXPECT_LT(glm::distance(Feet(), b->exitpos()->position()), 1e-3f);
    // The spot entered is freed, though the player came out at the other one.
    EXPECT_FALSE(a->occupied());
    EXPECT_TRUE(a->CanInteract(actor));
}

TEST_F(HideTest, TheContextButtonLeavesTheSpot) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);
    HideIn(spot);
    // Has the same result as Exit; with no linked spot the exit is its own.
    hud->contextButton->Press();
    EXPECT_EQ(hide->hidingState(), State::Transitioning);
    Seconds(4.6f);
    EXPECT_EQ(hide->hidingState(), State::None);
    EXPECT_LT(glm::distance(Feet(), spot->exitpos()->position()), 1e-3f);
}

TEST_F(HideTest, CaughtOnTheWayInEndsHidingWhereTheMoveHadGot) {
    auto* caught = AddCaught();
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);
    spot->Interact(actor);
    // Half a second of delay and two of the four seconds of move: about halfway.
    Seconds(2.5f);
    const glm::vec3 there = Feet();
    caught->playerCaughtStartEvent.Invoke();
    // The catch ends hiding within the call, with no way out to wait for.
    EXPECT_EQ(hide->hidingState(), State::None);
    EXPECT_FALSE(hud->contextButtonShown());
    Seconds(1.0f);
    // The move does not go on, nor does the player return to where it began.
    EXPECT_LT(glm::distance(Feet(), there), 0.05f);
    EXPECT_EQ(exitRuns, 1);  // 0.6 s after the catch
}

TEST_F(HideTest, OnlyTheSpotInUseAnswersACatch) {
    auto* caught = AddCaught();
    auto* used = Spot("Used", {0, 0, 3}, 180.0f);
    HideIn(used);
    hide->Exit();
    Seconds(4.6f);
    // Leaving the first spot ran its exit triggers, so the count starts over.
    exitRuns = 0;
    auto* current = Spot("Current", {0, 0, 3}, 180.0f);
    // Back to the front of the spot, angle 0, since the way out ended at the exit point.
    movement->OverridePosition({0, 0, 0});
    Frames(1);
    HideIn(current);
    caught->playerCaughtStartEvent.Invoke();  // both spots listen
    Seconds(0.5f);
    EXPECT_EQ(exitRuns, 0);
    // The answer comes 0.6 s after the catch: none at 0.5 s, one at 0.7 s. Two would mean the old
    // spot answered too.
    Seconds(0.2f);
    EXPECT_EQ(exitRuns, 1);
}

TEST_F(HideTest, WithoutAnExitPointThePlayerWalksBackOut) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f, /*withExit=*/false);
    HideIn(spot);
    // Starts after hiding, so the message has to come from Exit.
    engine::Log::StartCapture();
    hide->Exit();
    EXPECT_TRUE(engine::Log::CapturedContains("ExitPos not set on hiding spot"));
    engine::Log::StopCapture();
    Seconds(4.6f);
    EXPECT_EQ(hide->hidingState(), State::None);
    EXPECT_LT(glm::length(Feet()), 1e-3f);  // where the way in began
}

// logged is the part of the message that shows the bad value.
struct DurationCase {
    float hideSpeed;
    float entryDelay;
    const char* logged;
};

class HideDurationTest : public HideTest, public ::testing::WithParamInterface<DurationCase> {};

TEST_P(HideDurationTest, NonPositiveDurationsActAtOnce) {
    auto* spot = Spot("Wardrobe", {0, 0, 3}, 180.0f);
    hide->hideSpeed = GetParam().hideSpeed;
    spot->_entryDelay = GetParam().entryDelay;
    engine::Log::StartCapture();
    spot->Interact(actor);
    Frames(3);
    EXPECT_TRUE(engine::Log::CapturedContains(GetParam().logged));
    engine::Log::StopCapture();
    // With a bad speed the move is over at once. With a bad delay it is the four-second move that
    // has begun.
    EXPECT_EQ(hide->hidingState(), GetParam().hideSpeed > 0.0f ? State::Transitioning : State::Hidden);
    // With the three frames this makes 4.15 s: enough for the move alone but not with half a
    // second of delay on top, so the bad delay cost no time.
    Seconds(4.1f);
    EXPECT_EQ(hide->hidingState(), State::Hidden);
}

INSTANTIATE_TEST_SUITE_P(Durations, HideDurationTest,
                         ::testing::Values(DurationCase{0.0f, 0.0f, "hideSpeed is 0"},
                                           DurationCase{-1.0f, 0.0f, "hideSpeed is -1"},
                                           DurationCase{0.25f, -2.0f, "_entryDelay -2"}));

}  // namespace
