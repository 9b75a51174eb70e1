#pragma once
// The house scene loaded headless with its mesh built, for the benchmarks of the house and its
// creatures; logging at warnings only, as the room lookups log every call.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"

namespace quarb_bench {

// A headless engine over the game's data, with the physics and navigation worlds when asked;
// null with `error` set when it does not start.
inline std::unique_ptr<engine::Engine> StartHeadless(std::string& error, bool worlds = true) {
    engine::StaticReset::ResetAll();
    engine::EngineConfig c;
    c.dataDir = QUARB_SOURCE_DIR "/data";
    c.headless = true;
    auto engine = std::make_unique<engine::Engine>(c);
    if (auto s = engine->Init(); !s) {
        error = s.error();
        return nullptr;
    }
    if (worlds) {
        engine::PhysicsWorld::Get();
        engine::NavWorld::Get();
    }
    return engine;
}

struct HouseBench {
    std::unique_ptr<engine::Engine> engine;
    std::string error;

    HouseBench() {
        engine = StartHeadless(error);
        if (!engine) return;
        auto house = engine->scenes().LoadScene("FarmHouse");
        if (!house) {
            error = house.error();
            return;
        }
        engine->scenes().SetActiveScene(*house);
        if (!engine::NavMesh::BuildAll()) error = "the navigation mesh failed to build";
        engine::Log::SetLevel(engine::LogLevel::Warning);
    }
    ~HouseBench() {
        engine::Log::SetLevel(engine::LogLevel::Info);
        engine.reset();
        engine::StaticReset::ResetAll();
    }
};

}  // namespace quarb_bench
