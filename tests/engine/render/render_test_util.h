#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/startup_hooks.h"

namespace engine::test {

// A fresh headless engine over the project's data, with the static render state reset.
inline std::unique_ptr<Engine> MakeEngine(bool headless = true) {
    StaticReset::ResetAll();
    EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.loadAssets = false;
    c.headless = headless;
    c.windowWidth = 320;
    c.windowHeight = 180;
    auto e = std::make_unique<Engine>(c);
    (void)e->Init();
    return e;
}

}  // namespace engine::test
