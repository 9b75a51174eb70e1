// Navigation cost on the generated house of the navigation tests (tests/support/nav_bench_house.h).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/nav_mesh.h"
#include "support/nav_bench_house.h"

namespace {

using glm::vec3;
using quarb_test::NavBenchHouse;

// Times building a navigation mesh over a generated house and finding paths across it.
// `BuildHouse` starts an engine without assets and generates the house; the build benchmarks then
// drop and rebuild the mesh on each pass, while the path benchmark builds it once and queries it
// through the static `NavMesh` call.
struct House {
    // Declared first so that it is destroyed last, after `house`.
    std::unique_ptr<engine::Engine> engine;
    NavBenchHouse house;
    engine::NavMeshSurface* surface = nullptr;
};

std::unique_ptr<House> BuildHouse() {
    auto h = std::make_unique<House>();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    h->engine = std::make_unique<engine::Engine>(c);
    (void)h->engine->Init();
    h->house = NavBenchHouse::Build();
    h->surface = h->house.surface;
    return h;
}

// Every tile, as on the first build of a level; with `oneTile`, as one Recast mesh.
void NavMeshBuild(benchmark::State& state, bool oneTile) {
    auto h = BuildHouse();
    // Must be set before the first build, which reads the settings.
    if (oneTile) h->surface->settings().tileSize = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Dropped off the clock, so each timed build starts with no earlier data.
        h->surface->RemoveData();
        state.ResumeTiming();
        auto s = h->surface->BuildNavMesh();
        if (!s.ok()) {
            state.SkipWithError(s.error().c_str());
            break;
        }
    }
    state.counters["polygons"] = h->surface->polygonCount();
    state.counters["links"] = h->surface->offMeshLinkCount();
    state.counters["tiles"] = h->surface->lastBuild().tiles;
}
void BM_NavMeshBuild_House(benchmark::State& state) {
    NavMeshBuild(state, false);
}
BENCHMARK(BM_NavMeshBuild_House)->Unit(benchmark::kMillisecond);
void BM_NavMeshBuild_House_OneTile(benchmark::State& state) {
    NavMeshBuild(state, true);
}
BENCHMARK(BM_NavMeshBuild_House_OneTile)->Unit(benchmark::kMillisecond);

void BM_PathQuery_House(benchmark::State& state) {
    auto h = BuildHouse();
    if (auto s = h->surface->BuildNavMesh(); !s.ok()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    // Random room interiors on random floors.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> floor(0, NavBenchHouse::kFloors - 1), col(0, NavBenchHouse::kCols - 1),
        row(0, NavBenchHouse::kRows - 1);
    // Offsets within a room, kept at least 2.2 from one side and 1 from the other.
    std::uniform_real_distribution<float> inside(2.2f, NavBenchHouse::kRoom - 1.0f);
    auto point = [&] {
        return NavBenchHouse::InRoom(floor(rng), col(rng), row(rng), inside(rng), inside(rng));
    };
    std::vector<std::pair<vec3, vec3>> pairs;
    for (int i = 0; i < 256; ++i)
        pairs.emplace_back(point(), point());
    engine::NavMeshPath path;
    size_t i = 0;
    int complete = 0, total = 0;
    for (auto _ : state) {
        // The 256 pairs are drawn before timing and reused in turn: query 257 takes the first pair
        // again.
        auto& p = pairs[i++ % pairs.size()];
        engine::NavMesh::CalculatePath(p.first, p.second, path);
        complete += path.status() == engine::NavMeshPathStatus::PathComplete;
        ++total;
        benchmark::DoNotOptimize(path.corners().data());
    }
    // The share of queries with a complete path, so 192 of 256 gives 0.75; a partial path counts
    // as a miss.
    state.counters["complete"] = total ? static_cast<double>(complete) / total : 0.0;
}
BENCHMARK(BM_PathQuery_House)->Unit(benchmark::kMicrosecond);

}  // namespace
