// The older state base and its senses: the order of a state change, teleports, sight cones and
// awareness, hearing, and the alert effect.
#include "ai/older/actor_ai_base.h"

#include <string>
#include <vector>

#include "actors/player/actor_hide.h"
#include "ai/older/actor_alert_signal.h"
#include "ai/older/actor_hearing.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/type_registry.h"
#include "engine/render/debug_lines.h"
#include "older_ai_fixture.h"

namespace {

using State = Actor_AI_Base::ActorState;
// One shared log for the choosing, the raising and the starting, so that a single comparison of
// the vector checks their order.
std::vector<std::string> g_calls;

// Records the steps of a state change and enters `chain` from the first step of each routine.
class RecordingBrain : public Actor_AI_Base {
    ENGINE_TYPE(RecordingBrain, Actor_AI_Base)
  public:
    // How many more times a first step enters its state again; each entry takes one off, and at 0
    // the routine just waits.
    int chain = 0;
    // A plain function rather than a coroutine, so its line is logged at the moment the base asks
    // for the routine. Run's line is logged only when the routine's body begins, which lets the
    // log tell choosing from starting.
    engine::Routine StateRoutine(ActorState state) override {
        g_calls.push_back(std::string("choose, old routine ") +
                          (stateRoutineRunning() ? "running" : "stopped") + ", state " +
                          std::string(StateName(currentState)));
        return Run(state);
    }
    engine::Routine Run(ActorState state) {
        g_calls.push_back("start " + std::string(StateName(state)));
        // The change is made from inside the first step, before any wait, so it nests in the
        // ChangeState that started this routine.
        if (chain > 0) {
            --chain;
            ChangeState(state);
        }
        // Never finishes, so the routine counts as running until a state change stops it.
        for (;;)
            co_await engine::WaitNextFrame{};
    }
};
ENGINE_REGISTER_TYPE(RecordingBrain);

class OlderAiBaseTest : public quarb_test::OlderAiTest {
  protected:
    RecordingBrain* Brain(bool controller) {
        auto* go = engine::GameObject::Create("Brain");
        // Stays inactive until the components and the actor's behaviour list are complete, so
        // activation meets a finished actor.
        go->SetActive(false);
        go->transform()->setPosition({-6, 0, 0});
        if (controller) go->AddComponent<engine::CharacterController>();
        auto* actor = go->AddComponent<Actor>();
        auto* brain = go->AddComponent<RecordingBrain>();
        actor->actorBehaviours.emplace_back(brain);
        go->SetActive(true);
        // Reads currentState inside the listener, which shows whether the new state is stored
        // before the event is raised.
        brain->stateChangedEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<State>::Bind(brain, &g_calls, [brain](State s) {
                g_calls.push_back("raise " + std::string(Actor_AI_Base::StateName(s)) + ", stored " +
                                  std::string(Actor_AI_Base::StateName(brain->currentState)));
            }));
        return brain;
    }
};

// The expected log reads as the order: the old routine is already stopped while currentState is
// still Patrolling, then Scanning is stored and raised, and only then does the new routine take
// its first step.
TEST_F(OlderAiBaseTest, AChangeStopsChoosesStoresRaisesThenStarts) {
    auto* brain = Brain(true);
    brain->ChangeState(State::Patrolling);
    // Drops the log of the change to Patrolling, which only provides an old state and an old
    // routine.
    g_calls.clear();
    brain->ChangeState(State::Scanning);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"choose, old routine stopped, state Patrolling",
                                                 "raise Scanning, stored Scanning", "start Scanning"}));
}

TEST_F(OlderAiBaseTest, ChangesNestedTooDeepWaitForTheNextFrame) {
    auto* brain = Brain(true);
    brain->chain = 100;  // each first step enters its state again
    brain->ChangeState(State::Fleeing);
    // Each nested entry took one off chain, so 100 minus the rest is the number that ran inside
    // this one call. The limit must be below 100 for the check to mean anything.
    const int atOnce = brain->chain;
    EXPECT_EQ(100 - atOnce, Actor_AI_Base::kMaxNestedStateChanges);
    Frames(1);
    EXPECT_LT(brain->chain, atOnce);  // went on, a bounded number a frame
    EXPECT_EQ(brain->currentState, State::Fleeing);
}

// A yaw of 90 turns forward to +x, hence the check for 1. Without a CharacterController the actor
// must stay at its start, x = -6.
TEST_F(OlderAiBaseTest, TeleportsMoveOnlyAnActorWithAController) {
    for (bool controller : {true, false}) {
        auto* brain = Brain(controller);
        brain->TeleportToPosition({-4, 0, 1}, 90.0f);
        const glm::vec3 p = brain->transform()->position();
        if (controller) {
            EXPECT_NEAR(p.x, -4.0f, 1e-4f);
            EXPECT_NEAR(brain->transform()->forward().x, 1.0f, 1e-4f);
        } else {
            EXPECT_NEAR(p.x, -6.0f, 1e-4f);
        }
    }
}

// Player and monster stand 4 units apart on the x axis with the monster facing the player. Tests
// change the sight settings afterwards, before they run frames.
class OlderSightTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        player = Player({-3, 0, 0});
        Frames(2);
        monster = MakeMonster({-7, 0, 0}, {}, [this](Monster& m) {
            m.ai->_spawnLocation = Pose({-7, 0, 0}, 90.0f);  // facing the player
            // Keeps path following from turning the monster, and its cone with it, away from the
            // player.
            m.path->_updateYawRotation = false;
            m.sight->_farTimeToAwareness = 2.0f;
            m.sight->_closeVisionRange = 0.0f;  // the far cone alone
        });
    }
    // Frames until the monster is aware; -1 if never within `limit`.
    int FramesToAwareness(int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (monster.sight->awareOfTarget) return i;
        }
        return -1;
    }
    Actor* player = nullptr;
    Monster monster;
};

// Development runs draw the far cone's edges in grey and the line to the target, red in sight.
class OlderSightDrawingTest : public OlderSightTest {
  protected:
    bool development() const override { return true; }
};

TEST_F(OlderSightDrawingTest, TheConeEdgesAndTheTargetLine) {
    monster.sight->_debug = true;
    FramesToAwareness();
    ASSERT_TRUE(monster.sight->targetIsInSight);
    const auto& lines = engine::DebugLines::Current();
    // Exactly three after many frames, so lines do not pile up from frame to frame.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].colour, engine::DebugLines::kGrey);
    EXPECT_EQ(lines[1].colour, engine::DebugLines::kGrey);
    EXPECT_EQ(lines[2].colour, engine::DebugLines::kRed);
    EXPECT_NEAR(glm::length(lines[0].to - lines[0].from), monster.sight->_farVisionRange, 1e-3f);
    EXPECT_GT(lines[2].to.x, lines[2].from.x) << "toward the player, who stands at +x";
}

// Awareness grows by 1/2 a second with a time of 2 s, and the monster is aware at 0.8: 0.8 * 2 =
// 1.6 s. Two frames of tolerance absorb the stepping.
TEST_F(OlderSightTest, TheFarConeAloneReaches08InAbout16Seconds) {
    const int frames = FramesToAwareness();
    EXPECT_NEAR(frames * Dt(), 1.6f, 2 * Dt());
    EXPECT_TRUE(monster.sight->targetIsInSight);
}

// The player, 4 units ahead, is inside both cones. Each adds 1/2 a second, together 1 a second, so
// 0.8 is reached in 0.8 s.
TEST_F(OlderSightTest, BothConesDoubleTheRate) {
    monster.sight->_closeVisionRange = 10.0f;
    monster.sight->_closeFieldOfViewAngle = 90.0f;
    monster.sight->_closeTimeToAwareness = 2.0f;
    EXPECT_NEAR(FramesToAwareness() * Dt(), 0.8f, 2 * Dt());
}

TEST_F(OlderSightTest, AHiddenTargetIsUnseenATransitioningOneSeen) {
    monster.sight->_farTimeToAwareness = 0.0f;  // seen is aware
    auto* hide = HidePlayer(false);
    ASSERT_EQ(hide->hidingState(), Actor_Hide::HidingState::Transitioning);
    Frames(1);
    EXPECT_TRUE(monster.sight->targetIsInSight);
    HidePlayer(true);
    ASSERT_EQ(hide->hidingState(), Actor_Hide::HidingState::Hidden);
    // The result -1 means awareOfTarget was false after each of the 100 frames, although sight
    // with a time of 0 would make the monster aware at once.
    EXPECT_EQ(FramesToAwareness(100), -1);
    EXPECT_FALSE(monster.sight->targetIsInSight);
}

// In sight, a value above 1 is neither cut nor raised. Out of sight, the first frame takes off Dt
// / 10 and clamps the result, still above 1, to 1.0; the second frame gives 1 - Dt / 10.
TEST_F(OlderSightTest, AwarenessPast1HoldsInSightThenDecaysOnceAndIsClamped) {
    monster.sight->_targetAwarenessDecayTime = 10.0f;
    monster.sight->setTargetAwareness(1.05f);
    Frames(10);
    EXPECT_FLOAT_EQ(monster.sight->targetAwareness(), 1.05f);
    HidePlayer(true);
    // Set again once the player is hidden, so that the next frame is the first to decay from 1.05.
    monster.sight->setTargetAwareness(1.05f);
    Frames(1);
    EXPECT_FLOAT_EQ(monster.sight->targetAwareness(), 1.0f);
    Frames(1);
    EXPECT_NEAR(monster.sight->targetAwareness(), 1.0f - Dt() / 10.0f, 1e-5f);
}

// Dividing by a decay time of -1 would make awareness grow instead of shrink, so such a time has
// to be handled apart from the normal decay.
TEST_F(OlderSightTest, ADecayTimeOf0OrLessForgetsAtOnce) {
    monster.sight->_targetAwarenessDecayTime = -1.0f;
    HidePlayer(true);
    monster.sight->setTargetAwareness(0.7f);
    Frames(1);
    EXPECT_EQ(monster.sight->targetAwareness(), 0.0f);
}

TEST_F(OlderSightTest, ATargetAtTheEyeIsNotSeenAndNothingBecomesNaN) {
    // Puts the monster on the centre of the player's collider, where the direction to the target
    // has next to no length to normalise.
    monster.go->transform()->setPosition(PlayerController()->bounds().center);
    Frames(5);
    EXPECT_FALSE(monster.sight->targetIsInSight);
    // NaN is not equal to itself, so comparing the value with itself fails exactly when it has
    // become NaN.
    EXPECT_EQ(monster.sight->targetAwareness(), monster.sight->targetAwareness());
}

// Without an Amount even a base range of 100 does not carry the 4 units between player and
// monster; at distance 0 the noise is heard. With an Amount of 1 it is heard from 4 units away,
// and the noise is placed at the player.
TEST_F(OlderSightTest, NoiseWithoutAmountReachesOnlyAHearerWherePlayerStands) {
    using Orvak::Common::GameEvents::GameEventDatabase;
    using Orvak::Common::GameEvents::GameEventInfo;
    using Orvak::Common::GameEvents::GameEventManager;
    auto* hearing = monster.go->AddComponent<Actor_Hearing>();
    monster.actor->AddBehaviour(hearing);
    hearing->_baseHearingRange = 100.0f;
    auto* noise = GameEventDatabase::instance()->makeNoiseEvent.get();
    GameEventManager::Invoke(noise, GameEventInfo{});
    EXPECT_FALSE(hearing->heardNoise);
    monster.go->transform()->setPosition(player->transform()->position());
    GameEventManager::Invoke(noise, GameEventInfo{});
    EXPECT_TRUE(hearing->heardNoise);
    GameEventInfo loud;
    loud.floats["Amount"] = 1.0f;
    monster.go->transform()->setPosition({-7, 0, 0});
    GameEventManager::Invoke(noise, loud);
    EXPECT_TRUE(hearing->heardNoise);
    EXPECT_EQ(hearing->lastNoisePosition, player->transform()->position());
}

// The timer must read the same before and after the second Pursuing, so it is not restarted.
// Leaving for Scanning does not cut the effect short either: it ends by its own duration of 1 s,
// which the 30 + 40 frames outlast.
TEST_F(OlderSightTest, ASecondPursuitLeavesTheRunningAlertAlone) {
    auto* alert = monster.go->AddComponent<Actor_AlertSignal>();
    alert->_alertEffectDuration = 1.0f;
    monster.actor->AddBehaviour(alert);
    alert->StateChangedReceived(State::Pursuing);
    Frames(30);
    const float left = alert->timer();
    alert->StateChangedReceived(State::Pursuing);
    EXPECT_FLOAT_EQ(alert->timer(), left);
    alert->StateChangedReceived(State::Scanning);
    EXPECT_TRUE(alert->alertShowing());
    Frames(40);
    EXPECT_FALSE(alert->alertShowing());
}

}  // namespace
