/*
 * Builds the set of subsystems for one run and hands each to the engine, which then owns it.
 * Preferences and quality settings come first, and their failures are logged without stopping the
 * start; a window or renderer that cannot be made ends it with an error. Without a window, the
 * renderer is a null one and input gets no SDL source.
 */
#include "engine/services.h"

#include "engine/core/log.h"
#include "engine/input/input_manager.h"
#include "engine/input/sdl_input_source.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_system.h"
#include "engine/animation/animation_system.h"
#include "engine/audio/audio_engine.h"
#include "engine/render/window.h"
#include "engine/storage/player_prefs.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

// Keeps the preference store open for the engine's life and closes it with the engine.
class PlayerPrefsService final : public Subsystem {
  public:
    ~PlayerPrefsService() override { PlayerPrefs::Close(); }
    const char* name() const override { return "PlayerPrefs"; }
};

void OpenPlayerPrefs(Engine& engine) {
    const auto& dir = engine.config().profileDir;
    if (dir.empty()) {
        PlayerPrefs::OpenInMemory();
        Log::Warning("no profile directory: saved values live in memory only");
        return;
    }
    // A failed open is logged, not returned, and the service is added all the same, so Close runs
    // with the engine's end in both cases.
    if (auto s = PlayerPrefs::Open(dir / "profile.db"); !s)
        Log::Error("{}; saved values live in memory only for this run", s.error());
    engine.AddSubsystem(std::make_unique<PlayerPrefsService>());
}

}  // namespace

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    OpenPlayerPrefs(engine);
    if (auto s = QualitySettings::Load(config.dataDir / "project" / "quality.json"); !s)
        Log::Error("{} (the built-in quality levels apply)", s.error());
    Window* window = nullptr;
    if (!config.headless) {
        auto created = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!created) return Error{created.error() + " (use --headless to run without a window)"};
        // The pointer is taken before the move below; moving a unique_ptr leaves the window at the
        // same address, so the input source, renderer and UI can use it.
        window = created->get();
        engine.AddSubsystem(std::move(*created));
    }
    // Input polls after the window has pumped the frame's events.
    auto input = std::make_unique<InputManager>();
    if (window) input->AddSource(std::make_unique<SdlInputSource>(*window));
    engine.AddSubsystem(std::move(input));
    if (window) {
        auto renderer = RenderSystem::Create(*window, config.dataDir);
        if (!renderer) return Error{"cannot start the renderer: " + renderer.error()};
        engine.AddSubsystem(std::move(*renderer));
    } else {
        engine.AddSubsystem(RenderSystem::CreateNull(config.windowWidth, config.windowHeight));
    }
    engine.AddSubsystem(std::make_unique<AnimationSystem>());
    // Headless runs use the null back end; a window without a sound device falls back to it.
    engine.AddSubsystem(AudioEngine::Create(config));
    // The window is null in a headless run.
    ui::UiSystem::Install(engine, window);
    return {};
}

}  // namespace engine
