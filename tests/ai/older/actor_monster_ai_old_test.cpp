// The older monster brain: start-up, spawn kinds, sensor order within a frame, pursuit, the
// continue rolls and the fallbacks for missing rooms, lists and phase data.
#include "ai/older/actor_monster_ai_old.h"

#include <vector>

#include "ai/house/room.h"
#include "ai/house/room_collider.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "older_ai_fixture.h"

namespace {

using State = Actor_AI_Base::ActorState;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;
using quarb_test::MonsterParts;

// The value Roll returns. It is a global because Roll is a plain function handed to the brain as
// its source of chance, which makes the continue decisions repeatable.
float g_roll = 0.5f;
float Roll() {
    return g_roll;
}

// Monsters are made on the far side of the level from the player, who stands at x = 4. Most tests
// go through Debug, which starts the brain directly in a chosen state; Record then logs the
// changes that follow.
class OlderMonsterBrainTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        player = Player({4, 0, 0});
        Frames(2);
    }
    // Every state entered, in order.
    void Record(Actor_MonsterAIOld* ai) {
        ai->stateChangedEvent.AddListener(Orvak::Common::Utility::SecureEvent<State>::Bind(
            ai, &entered, [this](State s) { entered.push_back(s); }));
    }
    // The caller's changes run last, so they can replace the debug settings made here and adjust
    // the senses before the monster starts.
    Monster Debug(State start, const std::function<void(Monster&)>& more = nullptr, MonsterParts parts = {}) {
        return MakeMonster({-6, 0, 0}, parts, [&](Monster& m) {
            m.ai->_debug = true;
            m.ai->debugStartState = start;
            m.ai->_roll = &Roll;
            if (more) more(m);
        });
    }
    Actor* player = nullptr;
    std::vector<State> entered;
};

TEST_F(OlderMonsterBrainTest, WithoutDebugNoStateRunsTheHideTriggersRunOnceAtTheSpawnPose) {
    // Static because the listener below has no captures: the unary plus turns it into a plain
    // function pointer. It is set to 0 again in case the test runs more than once in a process.
    static int hides = 0;
    hides = 0;
    auto* scare = GameEventDatabase::instance()->scarePlayerEvent.get();
    GameEventManager::AddListener(
        scare, +[](const GameEventInfo&) { ++hides; });
    // The scare event serves here as a hide trigger whose calls can be counted. The spawn pose
    // differs from the place where the monster is made, so the final position shows that it was
    // moved there.
    auto m = MakeMonster({-6, 0, 0}, {}, [this, scare](Monster& m) {
        GameEventTrigger t;
        t.gameEventData = scare;
        m.ai->_hideTriggers = {t};
        m.ai->_spawnLocation = Pose({-5, 0, 1});
    });
    Frames(30);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(m.ai->stateRoutineRunning());
    // Just the value the brain starts with: no routine runs for it.
    EXPECT_EQ(m.ai->currentState, State::Spawning);
    EXPECT_NEAR(glm::distance(m.go->transform()->position(), glm::vec3(-5, 0, 1)), 0.0f, 1e-4f);
}

// Without debug the brain waits, so SpawnMonsterReceived causes the first change. Checking the
// first entry, not the current state, shows that a Noise spawn goes straight to Approaching and
// does not pass through Spawning.
TEST_F(OlderMonsterBrainTest, SpawnKindsEnterTheirStatesANoiseSkipsSpawning) {
    const std::pair<MonsterSpawning::SpawnType, State> cases[] = {
        {MonsterSpawning::SpawnType::Object, State::Spawning},
        {MonsterSpawning::SpawnType::Noise, State::Approaching},
        {MonsterSpawning::SpawnType::Auto, State::Wandering},
    };
    for (auto [type, state] : cases) {
        auto m = MakeMonster({-6, 0, 0});
        // The vector belongs to the fixture and still holds the states of the monster from the
        // pass before.
        entered.clear();
        Record(m.ai);
        m.ai->SpawnMonsterReceived(type);
        ASSERT_FALSE(entered.empty());
        EXPECT_EQ(entered.front(), state);
        engine::Object::Destroy(m.go);
        Frames(1);
    }
}

// The sighting is handled before the arrival: it enters Pursuing, and the arrival, still in the
// same frame, then enters Scanning. Swapping the two checks in the brain would leave the monster
// pursuing.
TEST_F(OlderMonsterBrainTest, ASightingThenAnArrivalInOneApproachingFrameEndsInScanning) {
    auto m = Debug(State::Approaching, [](Monster& m) {
        m.sight->_farFieldOfViewAngle = 360.0f;  // sees whichever way it turns
        m.sight->_farVisionRange = 0.0f;         // not yet
    });
    Frames(10);  // past the first wait, walking
    Record(m.ai);
    // No distance in the level comes near 100, so the monster counts as arrived wherever it is.
    m.path->_destinationCheckThreshold = 100.0f;  // arrives in the next frame
    m.sight->_farVisionRange = 20.0f;
    // Full awareness at once; left to build up over time, the sighting would not fall into the
    // same frame as the arrival.
    m.sight->setTargetAwareness(1.0f);
    FramesUntil([&] { return m.ai->currentState != State::Approaching; });
    ASSERT_GE(entered.size(), 2u);
    // Looks at the last two entries, so that earlier changes do not matter.
    EXPECT_EQ(entered[entered.size() - 2], State::Pursuing);
    EXPECT_EQ(entered.back(), State::Scanning);
}

TEST_F(OlderMonsterBrainTest, APursuitSteersToThePlayersTruePositionSeenOrNot) {
    // A far range of 0 leaves the monster without the far cone, so the new target has to come from
    // the player's transform and not from a sighting.
    auto m = Debug(State::Pursuing, [](Monster& m) { m.sight->_farVisionRange = 0.0f; });
    Frames(12);
    player->transform()->setPosition({6, 0, 1});
    Frames(2);
    EXPECT_EQ(m.ai->currentState, State::Pursuing);
    EXPECT_NEAR(glm::distance(m.path->targetPosition(), glm::vec3(6, 0, 1)), 0.0f, 1e-4f);
    EXPECT_LT(m.ai->timer(), m.ai->currentMonsterPhaseData()->pursuitTimeout);
}

// The roll equals the continue probability, so the two states treat a tie differently: Scanning
// counts it as a yes and scans again, Investigating counts it as a no and goes on to Patrolling.
TEST_F(OlderMonsterBrainTest, AnEqualRollScansAgainInScanningAndPatrolsInInvestigating) {
    g_roll = 0.5f;  // the phase's continue probability
    for (auto [start, next] :
         {std::pair{State::Scanning, State::Scanning}, std::pair{State::Investigating, State::Patrolling}}) {
        // Both vision ranges are 0, so that no sighting interrupts the state before it rolls, and
        // the large threshold lets the monster count as arrived without walking.
        auto m = Debug(start, [](Monster& m) {
            m.sight->_farVisionRange = 0.0f;
            m.sight->_closeVisionRange = 0.0f;
            m.path->_destinationCheckThreshold = 100.0f;
        });
        entered.clear();
        Record(m.ai);
        FramesUntil([&] { return !entered.empty(); }, 120);
        ASSERT_FALSE(entered.empty()) << Actor_AI_Base::StateName(start);
        EXPECT_EQ(entered.front(), next) << Actor_AI_Base::StateName(start);
        engine::Object::Destroy(m.go);
        Frames(1);
    }
}

// The change to Catching happens inside Invoke, before any frame. It has no timeout within 400
// frames; the hide event ends it, and a second hide event does not enter Hiding again.
TEST_F(OlderMonsterBrainTest, CaughtEntersCatchingAndStaysHideIdles) {
    auto m = Debug(State::Patrolling);
    GameEventManager::Invoke(GameEventDatabase::instance()->playerCaughtEvent.get(), GameEventInfo{});
    EXPECT_EQ(m.ai->currentState, State::Catching);
    Frames(400);
    EXPECT_EQ(m.ai->currentState, State::Catching);
    Record(m.ai);
    MonsterSpawning::monsterHideEvent().Invoke();
    MonsterSpawning::monsterHideEvent().Invoke();
    EXPECT_EQ(entered, std::vector<State>{State::Hiding});
}

// Where each state goes without the room data it would use.
TEST_F(OlderMonsterBrainTest, FallbacksLogAndPickTheNextTarget) {
    auto* roomObject = engine::GameObject::Find("RoomA");
    auto* room = roomObject->AddComponent<Room>();
    room->_id = "1_RoomA";
    // Ties the collider to the room, so that a monster standing in RoomA can be matched to it. The
    // room gets no patrol positions or vents, which is what the fallbacks need.
    roomObject->AddComponent<RoomCollider>()->_room = room;
    struct Case {
        const char* name;
        State state;
        // Chooses the start: (-6, 0, 0) inside RoomA, or (6, 0, -3) outside it.
        bool inRoom;
        std::vector<engine::Ref<PositionData>> randomPatrol;
        PositionData* hiding;
        const char* line;
        // Where the path must lead. With no patrol position anywhere this is the monster's own
        // start, (6, 0, -3) when wandering and (-6, 0, 0) when patrolling, so it stays where it
        // is.
        glm::vec3 target;
    };
    // With a single entry in the list, the random choice can have one result, which the table can
    // name.
    PositionData* patrolPoint = Pose({-4, 0, 2});
    const Case cases[] = {
        {"scanning, no patrol in the room",
         State::Scanning,
         true,
         {patrolPoint},
         nullptr,
         "has no patrol positions; a random patrol position",
         patrolPoint->position},
        {"scanning, in no room",
         State::Scanning,
         false,
         {patrolPoint},
         nullptr,
         "in no room; a random patrol position",
         patrolPoint->position},
        {"wandering, every list empty",
         State::Wandering,
         false,
         {},
         nullptr,
         "no patrol position anywhere",
         {6, 0, -3}},
        {"patrolling, every list empty",
         State::Patrolling,
         true,
         {},
         nullptr,
         "no patrol position anywhere",
         {-6, 0, 0}},
        {"retreating, no vents",
         State::Retreating,
         true,
         {},
         Pose({-7, 0, -2}),
         "no room with vents; the hiding position",
         {-7, 0, -2}},
    };
    for (const auto& c : cases) {
        // Starts before the monster is made, so lines logged during its start-up are caught too.
        engine::Log::StartCapture();
        auto m = MakeMonster(c.inRoom ? glm::vec3(-6, 0, 0) : glm::vec3(6, 0, -3), {}, [&](Monster& m) {
            m.ai->_debug = true;
            m.ai->debugStartState = c.state;
            m.ai->_randomPatrolPositions = c.randomPatrol;
            m.ai->_hidingPosition = c.hiding;
            // Without vision the player cannot draw the monster out of the tested state.
            m.sight->_farVisionRange = 0.0f;
            m.sight->_closeVisionRange = 0.0f;
        });
        Frames(8);
        EXPECT_TRUE(engine::Log::CapturedContains(c.line)) << c.name;
        EXPECT_LT(glm::distance(m.path->targetPosition(), c.target), 0.05f) << c.name;
        engine::Log::StopCapture();
        engine::Object::Destroy(m.go);
        Frames(1);
    }
}

TEST_F(OlderMonsterBrainTest, WithoutPhaseDataNoStateIsEnteredPastTheListTheLastPhaseIsUsed) {
    engine::Log::StartCapture();
    auto none = MakeMonster({-6, 0, 0}, {}, [](Monster& m) { m.ai->_monsterPhaseData.clear(); });
    none.ai->ChangeState(State::Patrolling);
    // The refused change leaves the state as it was, and the log names the state that was not
    // entered.
    EXPECT_EQ(none.ai->currentState, State::Spawning);
    EXPECT_TRUE(engine::Log::CapturedContains("no _monsterPhaseData; Patrolling is not entered"));
    auto two = MakeMonster({-6, 0, 0}, {}, [this](Monster& m) {
        // The durations differ so that the result tells which phase was used. Index 5 is past the
        // last valid index, 1, and gives the second phase, with 2.0.
        m.ai->_monsterPhaseData = {Phase({{"patrolDuration", 1.0}}), Phase({{"patrolDuration", 2.0}})};
    });
    two.ai->monsterPhaseIndex = 5;
    EXPECT_FLOAT_EQ(two.ai->currentMonsterPhaseData()->patrolDuration, 2.0f);
    EXPECT_TRUE(engine::Log::CapturedContains("phase index 5 past its 2 phases"));
    engine::Log::StopCapture();
}

// A duration of -2 is stored as 0 while the phase data is built, so code that reads it later does
// not see the negative value. The log names the field and the value found.
TEST_F(OlderMonsterBrainTest, NegativeDurationsInPhaseDataCountAs0) {
    engine::Log::StartCapture();
    auto* phase = Phase({{"spawnDuration", -2.0}});
    EXPECT_EQ(phase->spawnDuration, 0.0f);
    EXPECT_TRUE(engine::Log::CapturedContains("spawnDuration is -2, counted as 0"));
    engine::Log::StopCapture();
}

}  // namespace
