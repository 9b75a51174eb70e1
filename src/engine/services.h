#pragma once
// Creates the engine's subsystems for a run: window and renderer (or their headless stand-ins),
// input, physics, navigation, animation, audio and UI, in frame order.
#include "engine/core/engine.h"
#include "engine/core/result.h"

namespace engine {

Status InstallServices(Engine& engine);

}  // namespace engine
