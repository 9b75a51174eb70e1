#include "engine/services.h"

#include "engine/nav/nav_world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/window.h"

namespace engine {

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    if (!config.headless) {
        auto window = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!window) return Error{window.error() + " (use --headless to run without a window)"};
        engine.AddSubsystem(std::move(*window));
    }
    // Physics and navigation run in headless runs too; each reads its project settings.
    PhysicsWorld::Get();
    NavWorld::Get();
    return {};
}

}  // namespace engine
