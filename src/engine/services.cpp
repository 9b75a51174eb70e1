#include "engine/services.h"

#include "engine/core/log.h"
#include "engine/render/window.h"
#include "engine/storage/player_prefs.h"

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
    if (auto s = PlayerPrefs::Open(dir / "profile.db"); !s)
        Log::Error("{}; saved values live in memory only for this run", s.error());
    engine.AddSubsystem(std::make_unique<PlayerPrefsService>());
}

}  // namespace

Status InstallServices(Engine& engine) {
    const auto& config = engine.config();
    OpenPlayerPrefs(engine);
    if (!config.headless) {
        auto window = Window::Create("Quarb", config.windowWidth, config.windowHeight);
        if (!window) return Error{window.error() + " (use --headless to run without a window)"};
        engine.AddSubsystem(std::move(*window));
    }
    return {};
}

}  // namespace engine
