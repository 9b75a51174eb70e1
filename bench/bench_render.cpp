// Frame cost of the real renderer (Xvfb or SDL's off-screen driver; skipped when no GL context
// can be made): 1,000 mesh renderers lit by 8 lights in a 1280x720 window, the house seen from
// the foyer's start pose at several window sizes (the smallest shows the fixed cost), and the
// whole game frame with its HUD.
#include <epoxy/gl.h>

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/window.h"
#include "engine/services.h"

namespace {

void BM_RenderFrame_1000(benchmark::State& state) {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    c.headless = false;
    auto eng = std::make_unique<engine::Engine>(c);
    (void)eng->Init();
    if (auto s = engine::InstallServices(*eng); !s) {
        state.SkipWithError(("no window or GL: " + s.error()).c_str());
        return;
    }
    auto* crate = *engine::Material::Load("materials/Crate.json");
    auto* glow = *engine::Material::Load("materials/MachineGlow.json");
    for (int i = 0; i < 1000; ++i) {
        auto* go = engine::GameObject::Create("Box");
        go->transform()->setPosition(
            {(i % 10) * 1.5f - 7.0f, (i / 100) * 1.2f, ((i / 10) % 10) * 1.5f + 4.0f});
        go->transform()->setLocalScale(glm::vec3(0.6f));
        go->AddComponent<engine::MeshFilter>()->setPrimitive(i % 3 == 0 ? engine::PrimitiveType::Sphere
                                                                        : engine::PrimitiveType::Cube);
        go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(i % 10 == 0 ? glow : crate);
    }
    for (int i = 0; i < 8; ++i) {
        auto* go = engine::GameObject::Create("Lamp");
        go->transform()->setPosition({(i % 4) * 4.0f - 6.0f, 5.0f, (i / 4) * 7.0f + 6.0f});
        auto* l = go->AddComponent<engine::Light>();
        l->type = i == 0 ? engine::LightType::Directional : engine::LightType::Point;
        l->range = 8.0f;
        l->intensity = 1.5f;
    }
    auto* cam = engine::GameObject::Create("Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0.0f, 6.0f, -6.0f});
    cam->transform()->setEulerAngles({25.0f, 0.0f, 0.0f});
    cam->AddComponent<engine::Camera>();
    engine::RenderSettings::setFog(true);
    engine::RenderSettings::setFogDensity(0.03f);

    eng->RunFrames(3);
    for (auto _ : state) {
        eng->RunFrame();
        glFinish();
    }
    auto* r = eng->Get<engine::RenderSystem>();
    state.counters["draws"] = r->stats().drawCalls;
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_RenderFrame_1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// An engine with a window of the benchmark's size (its two arguments) over the game's data; null
// when it cannot start, the benchmark skipped with the reason.
std::unique_ptr<engine::Engine> StartWindowed(benchmark::State& state, uint32_t seed = 0) {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.headless = false;
    c.seed = seed;
    c.seedGiven = seed != 0;
    c.windowWidth = static_cast<int>(state.range(0));
    c.windowHeight = static_cast<int>(state.range(1));
    auto eng = std::make_unique<engine::Engine>(c);
    if (auto s = eng->Init(); !s) {
        state.SkipWithError(s.error().c_str());
        return nullptr;
    }
    if (auto s = engine::InstallServices(*eng); !s) {
        state.SkipWithError(("no window or GL: " + s.error()).c_str());
        return nullptr;
    }
    return eng;
}

// One window frame (scene, post-processing, overlays, swap) of the house from the player's eye at
// the start pose in the foyer, facing north through the doorway into the hall.
void BM_RenderFrame_House(benchmark::State& state) {
    auto eng = StartWindowed(state);
    if (!eng) return;
    auto house = eng->scenes().LoadScene("FarmHouse");
    if (!house) {
        state.SkipWithError(house.error().c_str());
        return;
    }
    eng->scenes().SetActiveScene(*house);
    auto* eye = engine::GameObject::Create("Eye");
    eye->setTag("MainCamera");
    eye->transform()->setPosition({0.0f, 1.6f, -5.4f});
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->fieldOfView = 70.0f;
    cam->nearClipPlane = 0.05f;
    cam->farClipPlane = 120.0f;
    cam->clearColor = {0.01f, 0.01f, 0.02f, 1.0f};
    eng->RunFrames(3);
    auto* window = eng->Get<engine::Window>();
    for (auto _ : state) {
        window->Render();
        glFinish();
    }
    const auto& stats = eng->Get<engine::RenderSystem>()->stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["batches"] = stats.staticBatchesDrawn;
    state.counters["renderers"] = stats.renderersDrawn;
    state.counters["areas"] = stats.areasSeen;
    eng.reset();
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_RenderFrame_House)
    ->Args({960, 540})
    ->Args({1280, 720})
    ->Args({64, 36})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole windowed game frame (update, scene, post-processing, HUD, swap) of the debug road
// into the house, as `quarb --scene DebugHouse` plays it, on a profile in memory: the game's own
// quality setting and canvases, the player in the foyer during its entry cinematic.
void BM_GameFrame_Window(benchmark::State& state) {
    auto eng = StartWindowed(state, 3);
    if (!eng) return;
    engine::Log::SetLevel(engine::LogLevel::Warning);
    engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
    engine::StartupHooks::Run(engine::StartupPhase::BeforeFirstScene);
    auto first = eng->scenes().LoadScene("DebugHouse");
    if (!first) {
        state.SkipWithError(first.error().c_str());
        return;
    }
    eng->scenes().SetActiveScene(*first);
    engine::StartupHooks::Run(engine::StartupPhase::AfterFirstScene);
    // Until the house is in and the loading screen gone, then a few frames more for the shaders.
    for (int i = 0; i < 600 && !eng->scenes().GetSceneByName("FarmHouse"); ++i)
        eng->RunFrame();
    for (int i = 0; i < 600 && (eng->scenes().busy() || eng->scenes().GetSceneByName("LoadingScreen")); ++i)
        eng->RunFrame();
    if (!eng->scenes().GetSceneByName("FarmHouse")) {
        state.SkipWithError("the house did not load");
        return;
    }
    eng->RunFrames(30);
    for (auto _ : state) {
        eng->RunFrame();
        glFinish();
    }
    const auto& stats = eng->Get<engine::RenderSystem>()->stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["cameras"] = stats.cameras;
    state.counters["render_width"] = stats.renderSize.x;
    eng->Quit();
    eng.reset();
    engine::Log::SetLevel(engine::LogLevel::Info);
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_GameFrame_Window)
    ->Args({960, 540})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

// Mesa's drivers keep a few allocations until the process ends; sanitizer builds of the
// benchmarks would report only those.
extern "C" const char* __lsan_default_options() {
    return "detect_leaks=0";
}
