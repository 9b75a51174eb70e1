// From boot to the main menu's first interactive frame, as the game starts: a headless engine over
// the game's data and a fresh profile, the start-up phases, the boot scene, the splash with its
// logo waits set to 0, and the main menu up to its age gate.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/services.h"
#include "ui/menus/logo_train.h"
#include "ui/menus/main_menu.h"

namespace {

// The scene is absent until the splash has finished, so null is the normal answer for many frames.
// Finding the component is not enough: it must also have started, which marks the menu's first
// interactive frame.
bool MainMenuStarted(engine::SceneManager& scenes) {
    auto* menu = scenes.GetSceneByName("MainMenu");
    if (!menu) return false;
    for (auto& go : menu->objects())
        if (auto* m = go->GetComponent<MainMenu>(); m && m->started()) return true;
    return false;
}

// Each iteration goes through a complete engine lifetime, so nothing loaded by one boot shortens
// the next.
void BM_BootToMainMenu(benchmark::State& state) {
    engine::Log::SetLevel(engine::LogLevel::Warning);
    int frames = 0;
    for (auto _ : state) {
        // Clears the static state before the engine exists, as leftovers from an earlier benchmark
        // in the same process would otherwise reach this boot.
        engine::StaticReset::ResetAll();
        engine::EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        c.headless = true;
        auto eng = std::make_unique<engine::Engine>(c);
        if (auto s = eng->Init(); !s) {
            state.SkipWithError(s.error().c_str());
            return;
        }
        if (auto s = engine::InstallServices(*eng); !s) {
            state.SkipWithError(s.error().c_str());
            return;
        }
        // Registered before the first LoadScene so that no scene slips past it. It looks for the
        // splash component in each scene as it loads and removes the fixed waits, which would
        // otherwise swamp the time spent working.
        eng->scenes().sceneLoaded.push_back([](engine::Scene* scene) {
            for (auto& go : scene->objects())
                if (auto* train = go->GetComponent<LogoTrain>()) {
                    train->_timeOnLogo = 0.0f;
                    train->_timeBetweenLogos = 0.0f;
                }
        });
        // The same order as in the game's main: two phases, the boot scene loaded and made active,
        // then the third phase.
        engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
        engine::StartupHooks::Run(engine::StartupPhase::BeforeFirstScene);
        auto boot = eng->scenes().LoadScene("Boot");
        if (!boot) {
            state.SkipWithError(boot.error().c_str());
            return;
        }
        eng->scenes().SetActiveScene(*boot);
        engine::StartupHooks::Run(engine::StartupPhase::AfterFirstScene);
        frames = 0;
        // The limit of 2000 frames keeps a boot that never reaches the menu from hanging the
        // benchmark; it then ends as an error and not as a time.
        while (!MainMenuStarted(eng->scenes()) && frames < 2000) {
            eng->RunFrame();
            ++frames;
        }
        if (frames >= 2000) {
            state.SkipWithError("the main menu never started");
            return;
        }
        // Tear-down is not part of booting, so it is left out of the time. The engine is destroyed
        // first and the static state reset after it.
        state.PauseTiming();
        eng.reset();
        engine::StaticReset::ResetAll();
        state.ResumeTiming();
    }
    // The frame count of the last iteration alone, since the counter restarts with each boot.
    state.counters["frames"] = frames;
    engine::Log::SetLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_BootToMainMenu)->Unit(benchmark::kMillisecond);

}  // namespace
