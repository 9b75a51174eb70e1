#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/startup_hooks.h"
#include "support/engine_fixture.h"

namespace engine::test {

// A fresh headless engine over the project's data, with the static render state reset.
inline std::unique_ptr<Engine> MakeEngine(bool headless = true, bool development = false) {
    EngineConfig c = quarb_test::TestConfig();
    c.headless = headless;
    c.development = development;
    c.windowWidth = 320;
    c.windowHeight = 180;
    return quarb_test::StartEngine(c);
}

}  // namespace engine::test
