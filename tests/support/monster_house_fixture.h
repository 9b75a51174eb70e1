/*
 * Turns the navigation level into a stage where a monster meets a player under repeatable
 * conditions. SetUp installs a difficulty mode, builds rooms and patrol points, and ties the
 * static hooks of the brain and the caught sequence to fields of the fixture, so a test steers
 * them by assigning those fields between frames. A test then calls Build for the nav mesh,
 * MakePlayer and MakeMonster, and steps with RunUntil. State changes collect in a list and screen
 * calls in counters.
 */
#pragma once
// A small house for the monster: the navigation test level (two rooms joined by a door, a
// corridor and a stair to an upper floor) with a room network of two floors, vents, a patrol
// graph, a player with the caught sequence, and a monster with one phase per entry of `phases`.
// The brain's links to hiding and bait are fakes the tests set.
#include <string>
#include <vector>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "ai/house/floor.h"
#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/spine/game_state.h"
#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "support/door_level_fixture.h"
#include "systems/difficulty/difficulty.h"
#include "systems/profile/lives.h"

namespace quarb_test {

class MonsterHouseTest : public DoorLevelTest {
  protected:
    using MS = Actor_MonsterAI::MonsterState;
    using Hiding = Actor_MonsterAI::Links::Hiding;

    void SetUp() override {
        DoorLevelTest::SetUp();
        // A fixed seed makes the random choices repeat from run to run.
        engine::Random::InitState(7);
        hiding = Hiding::None;
        states.clear();
        mode = AddAsset<DifficultyModeData>("test/mode.json");
        mode->id = "normal";
        mode->sawPlayerTimer = 0.5f;
        mode->monsterSpeedMultiplier = 1.0f;
        mode->transformationTiers = {Phases::Base, Phases::Base, Phases::Medium, Phases::Large};
        Difficulty::SetDifficultyMode(mode);
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        Lives::ResetLives();
        BuildHouse();
        auto& links = Actor_MonsterAI::links();
        // The hooks are static and capture this fixture, reading its fields at each call, so a
        // change to a field takes effect at the next call.
        links.hidingState = [this] { return hiding; };
        links.hidingExit = [this](glm::vec3& out) {
            // Written in either case; the return value tells whether the player is hiding at all.
            out = hideExit;
            return hiding != Hiding::None;
        };
        links.ninjaRunning = [this] { return ninja; };
        links.cupcakes = [this] {
            std::vector<engine::GameObject*> out;
            // Empty refs are skipped, so the brain gets no null pointers.
            for (auto& c : cupcakes)
                if (c) out.push_back(c.get());
            return out;
        };
        auto& screens = Actor_Caught::screens();
        screens.openLivesScreen = [this] { ++livesScreens; };
        screens.gameOver = [this] { ++gameOvers; };
        screens.losingLife = [this] { return losingLife; };
    }

    using Phases = DifficultyModeData::Phases;

    template <class T>
    T* AddAsset(const std::string& path) {
        // The database takes ownership, and the cast holds because the object added is a T.
        return static_cast<T*>(eng().assets().Add(std::make_unique<T>(), path));
    }
    MonsterPhaseData2* Phase(Phases p, float walk, float run, float awareness = 1.0f) {
        // Each call takes a new path: test/phase0.json, then test/phase1.json.
        auto* d = AddAsset<MonsterPhaseData2>("test/phase" + std::to_string(phaseCount++) + ".json");
        d->phase = p;
        d->walkSpeed = walk;
        d->runSpeed = run;
        // Both ranges have equal ends, so a random draw from them can only give 20 here and 30 for
        // patrolling.
        d->hideTimeRange = {20.0f, 20.0f};
        d->patrolTimeRange = {30.0f, 30.0f};
        d->awarenessMultiplier = awareness;
        d->extraVisionTime = 1.0f;
        return d;
    }

    engine::Transform* Point(engine::Transform* parent, const char* name, glm::vec3 at) {
        auto* go = engine::GameObject::Create(name);
        // The position is set before the parent is attached, and the true passed to SetParent
        // keeps it, so the point is given in world space with or without a parent.
        go->transform()->setPosition(at);
        if (parent) go->transform()->SetParent(parent, true);
        return go->transform();
    }

    void BuildHouse() {
        // Two floors: the ground at 0 and the upper floor at 2.5.
        auto* rooms = engine::GameObject::Create("Rooms");
        // Inactive until the floors and rooms are filled in, so the network does not start up on
        // empty lists.
        rooms->SetActive(false);
        auto* net = rooms->AddComponent<RoomNetwork>();
        auto* ground = engine::GameObject::Create("Ground Floor")->AddComponent<Floor>();
        // Both heights lie below the points placed on their floor: ground points are at y 0.0,
        // above -1.0, and upper ones at 3.0, above 2.5.
        ground->height = -1.0f;
        auto* upper = engine::GameObject::Create("Upper Floor")->AddComponent<Floor>();
        upper->height = 2.5f;
        net->_floors = {ground, upper};
        auto room = [&](const char* id, Floor* f, std::vector<glm::vec3> vents) {
            auto* r = engine::GameObject::Create(id)->AddComponent<Room>();
            r->_id = id;
            for (auto& v : vents)
                r->_ventPositions.emplace_back(Point(nullptr, "Vent", v));
            f->rooms.emplace_back(r);
            return r;
        };
        roomA = room("1_RoomA", ground, {{-9.0f, 0.0f, 3.0f}});
        roomB = room("1_RoomB", ground, {{9.0f, 0.0f, -3.0f}});
        roomUp = room("2_Upper", upper, {{2.0f, 3.0f, 19.0f}});
        rooms->SetActive(true);

        // A3 links only to B1 across the door; A1 and A2 form a pair of their own.
        auto* graph = engine::GameObject::Create("Patrol");
        // Inactive while the points are added, so the graph starts up with all of them as
        // children.
        graph->SetActive(false);
        patrol = graph->AddComponent<MonsterPatrolling>();
        auto* gt = graph->transform();
        // No links are written out here, so the positions matter: A1 to A2 is about 2.8, A2 to A3
        // is 4.6 and A3 to B1 is 3.0. Moving a point can change which pairs form.
        A1 = Point(gt, "A1", {-8.0f, 0.0f, -2.0f});
        A2 = Point(gt, "A2", {-6.1f, 0.0f, 0.0f});
        A3 = Point(gt, "A3", {-1.5f, 0.0f, 0.0f});
        B1 = Point(gt, "B1", {1.5f, 0.0f, 0.0f});
        B2 = Point(gt, "B2", {4.5f, 0.0f, 0.0f});
        B3 = Point(gt, "B3", {7.0f, 0.0f, 3.0f});
        C1 = Point(gt, "C1", {7.0f, 0.0f, 7.0f});
        U1 = Point(gt, "U1", {4.0f, 3.0f, 17.0f});
        U2 = Point(gt, "U2", {7.0f, 3.0f, 17.0f});
        graph->SetActive(true);
    }

    // The player actor at `at`.
    Actor* MakePlayer(glm::vec3 at) {
        auto* go = engine::GameObject::Create("Player");
        // Inactive until the behaviours are listed and the waits and respawn position are set, so
        // the actor starts up complete.
        go->SetActive(false);
        go->transform()->setPosition(at);
        auto* a = go->AddComponent<Actor>();
        a->actorBehaviours.emplace_back(go->AddComponent<Actor_Player>());
        caught = go->AddComponent<Actor_Caught>();
        caught->_afterCaughtWait = 0.5f;
        caught->_respawnWait = 0.5f;
        // Created once and reused by later calls; a test that sets respawn beforehand keeps its
        // own position.
        if (!respawn) {
            respawn = AddAsset<PositionData>("test/respawn.json");
            respawn->position = {-8.0f, 0.0f, 2.0f};
        }
        caught->_respawnPosition = respawn;
        a->actorBehaviours.emplace_back(caught);
        go->SetActive(true);
        playerActor = a;
        return a;
    }
    void PlacePlayer(glm::vec3 at) { playerActor->transform()->setPosition(at); }

    // The monster at `at`, facing `yaw`, with the given phases (one Base phase by default).
    Actor_MonsterAI* MakeMonster(glm::vec3 at, float yaw = 90.0f,
                                 std::vector<MonsterPhaseData2*> phases = {}) {
        if (phases.empty()) phases = {Phase(Phases::Base, 2.0f, 4.0f)};
        auto* go = engine::GameObject::Create("Monster");
        go->SetActive(false);
        go->transform()->setPosition(at);
        go->transform()->setEulerAngles({0.0f, yaw, 0.0f});
        auto* agentGo = engine::GameObject::Create("Agent");
        agentGo->transform()->SetParent(go->transform(), false);
        // Unlike the agent made by Agent, this one is given no speed here; walk and run speeds are
        // part of the phase data.
        auto* agent = agentGo->AddComponent<engine::NavMeshAgent>();
        agent->setRadius(0.3f);
        agent->setAcceleration(20.0f);
        agent->setStoppingDistance(0.3f);
        agent->setAngularSpeed(720.0f);
        auto* meshGo = engine::GameObject::Create("Mesh");
        meshGo->transform()->SetParent(go->transform(), false);
        auto* a = go->AddComponent<Actor>();
        monsterRoot = go->AddComponent<Actor_Monster>();
        for (auto* p : phases)
            monsterRoot->_monsterPhases.emplace_back(p);
        a->actorBehaviours.emplace_back(monsterRoot);
        brain = go->AddComponent<Actor_MonsterAI>();
        brain->_navMeshAgent = agent;
        brain->_mesh = meshGo->transform();
        a->actorBehaviours.emplace_back(brain);
        // Added before activation, so that states entered while the monster starts up are recorded
        // too.
        brain->changeStateEvent.AddListener(
            Actor_MonsterAI::MonsterStateEvent::Bind(brain, &states, [this](MS s) { states.push_back(s); }));
        go->SetActive(true);
        // Called after activation, so the returned brain has already been told of the exit and the
        // test need not do it.
        brain->ExitStartingRoomReceived({});
        return brain;
    }

    // Runs frames until `done` or `seconds` of game time have passed; true when done.
    template <class F>
    bool RunUntil(F&& done, float seconds) {
        // Counts 60 frames to a game second. The extra frame covers the fraction the cast drops:
        // 0.51 s gives 30.6, cut to 30, plus 1 makes 31.
        const int frames = static_cast<int>(seconds * 60.0f) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Frames(1);
        }
        // Tests the outcome of the last frame, which the loop ran without a check after it.
        return done();
    }
    // Looks at the state between frames only: one entered and left within a single frame is missed
    // here, though the listener still records it. Needs MakeMonster first.
    bool RunUntilState(MS s, float seconds) {
        return RunUntil([&] { return brain->currentState() == s; }, seconds);
    }
    glm::vec3 MonsterAt() const { return brain->transform()->position(); }

    DifficultyModeData* mode = nullptr;
    RoomNetwork* net = nullptr;
    Room* roomA = nullptr;
    Room* roomB = nullptr;
    Room* roomUp = nullptr;
    MonsterPatrolling* patrol = nullptr;
    engine::Transform *A1 = nullptr, *A2 = nullptr, *A3 = nullptr, *B1 = nullptr, *B2 = nullptr,
                      *B3 = nullptr, *C1 = nullptr, *U1 = nullptr, *U2 = nullptr;
    Actor* playerActor = nullptr;
    Actor_Caught* caught = nullptr;
    PositionData* respawn = nullptr;
    Actor_Monster* monsterRoot = nullptr;
    Actor_MonsterAI* brain = nullptr;
    std::vector<MS> states;
    Hiding hiding = Hiding::None;
    glm::vec3 hideExit{0.0f};
    bool ninja = false;
    std::vector<engine::Ref<engine::GameObject>> cupcakes;
    int livesScreens = 0;
    int gameOvers = 0;
    bool losingLife = false;
    int phaseCount = 0;
};

}  // namespace quarb_test
