// Reading and applying the house's night lighting scenario: the file, its lightmap (decoded each
// time, as on a chapter's first load), every entry and the light probes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/texture_2d.h"
#include "world/lighting/vexa_front_end.h"

#include "house_bench_fixture.h"

namespace {

void BM_LightingScenarioLoad(benchmark::State& state) {
    std::string error;
    auto eng = quarb_bench::StartHeadless(error, /*worlds=*/false);
    if (!eng) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto house = eng->scenes().LoadScene("FarmHouse");
    if (!house) {
        state.SkipWithError(house.error().c_str());
        return;
    }
    auto* vexa = engine::FindObjectOfType<Vexa::Vexa_FrontEnd>();
    engine::Log::SetLevel(engine::LogLevel::Warning);
    for (auto _ : state) {
        if (!vexa->Load("FarmHouse_Night")) state.SkipWithError("the night scenario did not load");
        state.PauseTiming();
        for (auto& map : engine::LightmapSettings::lightmaps())
            if (auto* t = map.lightmapColor.get()) eng->assets().Remove(t);
        state.ResumeTiming();
    }
    engine::Log::SetLevel(engine::LogLevel::Info);
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_LightingScenarioLoad)->Unit(benchmark::kMillisecond);

}  // namespace
