#include "engine/services.h"

#include "engine/animation/animation_system.h"
#include "engine/audio/audio_engine.h"
#include "engine/render/window.h"

namespace engine {

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    if (!config.headless) {
        auto window = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!window) return Error{window.error() + " (use --headless to run without a window)"};
        engine.AddSubsystem(std::move(*window));
    }
    engine.AddSubsystem(std::make_unique<AnimationSystem>());
    // Headless runs use the null back end; a window without a sound device falls back to it.
    engine.AddSubsystem(AudioEngine::Create(config));
    return {};
}

}  // namespace engine
