#include "engine/services.h"

#include "engine/render/window.h"

namespace engine {

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    if (!config.headless) {
        auto window = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!window) return Error{window.error() + " (use --headless to run without a window)"};
        engine.AddSubsystem(std::move(*window));
    }
    return {};
}

}  // namespace engine
