/*
 * Requests 60 frames per second once, from a start-up hook that runs after the first scene has
 * loaded.
 */
#include "systems/settings/framerate_control.h"

#include "engine/core/application.h"
#include "engine/core/startup_hooks.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "FramerateControl",
                                          &FramerateControl::Initialize);
}

void FramerateControl::Initialize() {
    engine::Application::setTargetFrameRate(60);
}
