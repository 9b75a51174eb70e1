/*
 * Registers a start-up hook that launches an endless coroutine reporting the frame rate. It uses
 * unscaled time, so slow motion does not distort the figure.
 */
#include "common/debug/debug_fps.h"

#include <spdlog/fmt/fmt.h>

#include "common/debug/hud_debug.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "DebugFPS",
                                          &DebugFPS::Initialize);
}

void DebugFPS::Initialize() {
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(FpsRoutine());
}

engine::Routine DebugFPS::FpsRoutine() {
    for (;;) {
        // The first frame has no duration to measure.
        float dt = engine::Time::unscaledDeltaTime();
        // A frame of 0.02 s reads 50.00.
        if (dt > 0.0f) HUD_Debug::AddLine(fmt::format("FPS: {:.2f}", 1.0f / dt));
        // Gives control back; without it the loop would never return.
        co_await engine::WaitNextFrame{};
    }
}
