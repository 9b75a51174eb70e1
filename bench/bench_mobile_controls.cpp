// The HUD's touch controls: one frame of the control system with three fingers down.
#include <benchmark/benchmark.h>

#include "actors/touch/mobile_control_system.h"
#include "common/spine/game_state.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_system.h"

namespace {

// Times one input frame plus one `Step` of the control system, with no whole engine frame run. The
// HUD is laid out, and the three touches land and are stepped once before the loop, so the timed
// passes see fingers already held and only finger 2 moving.
void BM_MobileControls(benchmark::State& state) {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    engine::Engine e(c);
    (void)e.Init();
    auto* ui = engine::ui::UiSystem::Install(e);
    ui->SetScreenSize({1920, 1080});
    e.scenes().SetActiveScene(e.scenes().CreateScene("Bench"));
    auto hud = e.scenes().Instantiate("templates/ui/hud/HUD.json");
    if (!hud) {
        state.SkipWithError(hud.error().c_str());
        return;
    }
    auto* system = (*hud)->GetComponent<MobileControlSystem>();
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    ui->UpdateLayout();
    engine::InputState input;
    input.SetMouseAsTouch(false);
    // The current input is a pointer to a local, which is why it is set back to null after the
    // loop, before `input` goes out of scope.
    engine::InputState::SetCurrent(&input);
    // On the thumbstick, the look pad and the pause button.
    input.BeginFrame(1.0f / 60.0f);
    input.TouchDown(1, {200, 200});
    input.TouchDown(2, {1400, 500});
    input.TouchDown(3, {1680, 990});
    input.FinishFrame();
    system->Step();
    float x = 1400;
    for (auto _ : state) {
        input.BeginFrame(1.0f / 60.0f);
        // Sweeps one pixel a frame: 1401 first, up to 1801, then back to 1400.
        x = x > 1800 ? 1400 : x + 1;
        input.TouchMove(2, {x, 500});
        input.FinishFrame();
        system->Step();
    }
    engine::InputState::SetCurrent(nullptr);
}
BENCHMARK(BM_MobileControls);

}  // namespace
