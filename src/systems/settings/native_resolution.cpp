/*
 * Records the display size once, before the first scene loads, as the fixed base from which
 * Quality works out its render resolutions.
 */
#include "systems/settings/native_resolution.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/screen.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeFirstScene, "NativeResolution",
                                          &NativeResolution::Initialize);
const engine::StaticResetRegistrar g_reset("NativeResolution", &NativeResolution::Reset);
}  // namespace

void NativeResolution::Initialize() {
    // Must be read before Quality first calls SetResolution, so that the stored size cannot be one
    // that was already scaled down.
    auto native = engine::Screen::currentResolution();
    _nativeWidth = native.width;
    _nativeHeight = native.height;
    engine::Log::Info("NATIVE resolution  {} {}", _nativeWidth, _nativeHeight);
}

void NativeResolution::Reset() {
    _nativeWidth = 0;
    _nativeHeight = 0;
}
