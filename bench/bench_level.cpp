// The run's set-up in the house: the layout choice, the distribution into the searchables, the
// other layout's destruction and the navigation rebuild, as the level's first frame does it.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/math/random.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "world/level/level.h"

#include "house_bench_fixture.h"

namespace {

void BM_LevelSetUp(benchmark::State& state) {
    std::string error;
    auto eng = quarb_bench::StartHeadless(error);
    if (!eng) {
        state.SkipWithError(error.c_str());
        return;
    }
    uint32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Random::InitState(seed++);
        auto house = eng->scenes().LoadScene("FarmHouse");
        if (!house) {
            state.SkipWithError(house.error().c_str());
            return;
        }
        eng->scenes().SetActiveScene(*house);
        auto levels = engine::FindObjectsOfType<Level>();
        if (levels.empty()) {
            state.SkipWithError("the house has no Level");
            return;
        }
        state.ResumeTiming();
        levels.front()->SetUpLevel();
        state.PauseTiming();
        eng->RunFrame();  // the destroyed layout goes
        eng->scenes().UnloadSceneNow(*house);
        eng->RunFrame();
        state.ResumeTiming();
    }
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_LevelSetUp)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
