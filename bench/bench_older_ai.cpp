// A headless frame of the older creatures' test house with the monster patrolling and the
// family member fleeing (and the player standing in it).
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/older/actor_ai_family.h"
#include "ai/older/actor_monster_ai_old.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"

#include "house_bench_fixture.h"

namespace {

void BM_OlderAI_TestHouseFrame(benchmark::State& state) {
    std::string error;
    auto eng = quarb_bench::StartHeadless(error);
    if (!eng) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto scene = eng->scenes().LoadScene("OldAITest");
    if (!scene) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    eng->scenes().SetActiveScene(*scene);
    engine::Log::SetLevel(engine::LogLevel::Warning);
    // Past the mesh build and the family member's pop-out: both creatures on the move.
    eng->RunFrames(240);
    auto monsters = engine::FindObjectsOfType<Actor_MonsterAIOld>();
    auto family = engine::FindObjectsOfType<Actor_AI_Family>();
    if (monsters.empty() || family.empty()) {
        state.SkipWithError("the test house has no older creatures");
        return;
    }
    for (auto _ : state)
        eng->RunFrame();
    state.counters["monsterState"] = static_cast<double>(monsters.front()->currentState);
    eng.reset();
    engine::StaticReset::ResetAll();
    engine::Log::SetLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_OlderAI_TestHouseFrame)->Unit(benchmark::kMillisecond);

}  // namespace
