// The monster in the generated house: a whole frame while it charges the player, one active
// frame of the brain alone, and the patrol point choice with its path queries.
#include <benchmark/benchmark.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/input/input_controller_character_editor.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_info.h"
#include "common/spine/game_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"

namespace {

using MS = Actor_MonsterAI::MonsterState;

// The house with the player in the hall and the monster charging him from across it.
struct MonsterHouse {
    std::unique_ptr<engine::Engine> engine;
    Actor_MonsterAI* brain = nullptr;
    std::string error;

    MonsterHouse() {
        engine::StaticReset::ResetAll();
        engine::EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        c.headless = true;
        engine = std::make_unique<engine::Engine>(c);
        if (auto s = engine->Init(); !s) {
            error = s.error();
            return;
        }
        engine::PhysicsWorld::Get();
        engine::NavWorld::Get();
        auto house = engine->scenes().LoadScene("FarmHouse");
        if (!house) {
            error = house.error();
            return;
        }
        engine->scenes().SetActiveScene(*house);
        for (auto* surface : engine::NavMeshSurface::activeSurfaces())
            (void)surface->BuildNavMesh();
        auto* player =
            engine->scenes().Instantiate("templates/Player.json", {0, 0, 8.0f}, glm::quat(1, 0, 0, 0));
        player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
        engine::Log::SetLevel(engine::LogLevel::Warning);
        engine->RunFrames(2);
        Actor* m = Actor_Monster::monster.get();
        brain = m ? m->GetBehaviour<Actor_MonsterAI>() : nullptr;
        if (!brain) {
            error = "no monster in the house";
            return;
        }
        brain->ExitStartingRoomReceived({});
        brain->WakeMonsterReceived();
        engine->RunFrames(2);
    }
    ~MonsterHouse() {
        engine::Log::SetLevel(engine::LogLevel::Info);
        engine.reset();
        engine::StaticReset::ResetAll();
    }
};

void BM_HouseFrame_Monster(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    // The catch would end the pursuit: charge again whenever it ends.
    int charges = 0;
    for (auto _ : state) {
        if (h.brain->currentState() != MS::Charging) {
            h.brain->ChangeState(MS::Charging);
            ++charges;
        }
        h.engine->RunFrame();
    }
    state.counters["charges"] = charges;
}
BENCHMARK(BM_HouseFrame_Monster)->Unit(benchmark::kMillisecond);

void BM_MonsterBrainStep(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    h.brain->ChangeState(MS::Charging);
    for (auto _ : state) {
        if (h.brain->currentState() != MS::Charging) h.brain->ChangeState(MS::Charging);
        h.brain->UpdateBehaviour();
    }
}
BENCHMARK(BM_MonsterBrainStep)->Unit(benchmark::kMicrosecond);

void BM_PatrolPointChoice(benchmark::State& state) {
    MonsterHouse h;
    if (!h.error.empty()) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(h.brain->PickNewPatrolPoint());
}
BENCHMARK(BM_PatrolPointChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
