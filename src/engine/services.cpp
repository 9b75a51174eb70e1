#include "engine/services.h"

#include "engine/render/window.h"
#include "engine/ui/ui_system.h"

namespace engine {

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    Window* windowPtr = nullptr;
    if (!config.headless) {
        auto window = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!window) return Error{window.error() + " (use --headless to run without a window)"};
        windowPtr = window->get();
        engine.AddSubsystem(std::move(*window));
    }
    ui::UiSystem::Install(engine, windowPtr);
    return {};
}

}  // namespace engine
