// The quarb executable: command line, boot, frame loop.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "command_line.h"
#include "common/glossa/device_language.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/frame_limiter.h"
#include "engine/core/frame_timings.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"
#include "engine/math/random.h"
#include "engine/render/screen_capture.h"
#include "engine/services.h"
#include "engine/storage/player_prefs.h"
#include "engine/storage/profile_lock.h"

namespace {

// Set by the signal handler and read by the frame loop between frames, so a stop request lets the
// current frame finish and then takes the normal shutdown path.
std::atomic<bool> g_stop{false};

// Does nothing but set the flag: logging, allocating or shutting down the engine is not allowed
// inside a signal handler.
void OnSignal(int) {
    g_stop = true;
}

// Tries the XDG data directory, then the home directory, then the working directory. A variable
// that is set but empty counts as unset, otherwise the profile would land in a path relative to
// the working directory. With HOME=/home/me and no XDG_DATA_HOME the result is
// /home/me/.local/share/quarb.
std::filesystem::path DefaultProfileDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "quarb";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "quarb";
    return std::filesystem::current_path() / "profile";
}

std::filesystem::path DefaultDataDir(const char* argv0) {
    // Next to the sources when run from the build tree, else the working directory's data/.
    std::error_code ec;
    // Resolves symbolic links and "..". A bare program name found through PATH is looked up in the
    // working directory instead, so this usually fails for it and the function falls back to the
    // relative "data".
    auto exe = std::filesystem::canonical(argv0, ec);
    if (!ec) {
        // Climbs from the executable's directory and stops before the root. For
        // /src/quarb/build/app/quarb it tests build/app, then build, then /src/quarb, and takes
        // the first that holds data/project/scenes.json, so a stray data directory without that
        // file is passed over.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
            if (std::filesystem::exists(dir / "data" / "project" / "scenes.json")) return dir / "data";
    }
    return "data";
}

// Development runs only: QUARB_KILL_AFTER_COMMITS=N ends the process with SIGKILL right after
// the Nth save committed to the profile, as a crash would (the profile's crash tests).
void InstallKillAfterCommits(bool development) {
    const char* value = std::getenv("QUARB_KILL_AFTER_COMMITS");
    if (!value || !*value) return;
    if (!development) {
        engine::Log::Warning("QUARB_KILL_AFTER_COMMITS is honoured in development runs (--dev) only");
        return;
    }
    char* end = nullptr;
    const long n = std::strtol(value, &end, 10);
    // The whole text has to be a number: "12x" leaves `end` on the x and is refused, as is "abc".
    // A number too large for long comes back as the largest long and fails the upper bound.
    if (*end != '\0' || n < 1 || n > 1'000'000) {
        engine::Log::Warning("QUARB_KILL_AFTER_COMMITS=\"{}\" is not a count from 1 to 1000000; ignored",
                             value);
        return;
    }
    // The closure carries its own counter, hence `mutable`. With N=3 the first two commits return
    // early and the third prints the message and kills the process.
    engine::PlayerPrefs::SetCommitObserver([n, commits = 0L]() mutable {
        if (++commits < n) return;
        std::fprintf(stderr, "QUARB_KILL_AFTER_COMMITS: killed after commit %ld\n", commits);
        // SIGKILL cannot be caught, so no destructor, buffer flush or engine shutdown runs after
        // this point. The message therefore has to be printed before it.
        std::raise(SIGKILL);
    });
}

}  // namespace

// Returns the parser's code when there is one, 2 for an unknown language, 1 when the script, the
// game data, the services or the first scene fail to load or the script fails while running, and 0
// otherwise. The early returns rely on destructors to release whatever has been set up by then.
int main(int argc, char** argv) {
    CommandLine cl;
    if (auto code = ParseCommandLine(argc, argv, cl)) return *code;

    // Done ahead of the engine and the log, which is why a refusal is printed to stderr directly.
    if (!cl.language.empty() && !Orvak::Glossa::DeviceLanguage::SetOverride(cl.language)) {
        std::fprintf(stderr, "--language: \"%s\" is neither a locale nor a language name\n",
                     cl.language.c_str());
        return 2;
    }

    engine::EngineConfig config;
    config.headless = cl.headless;
    config.platform = cl.platform;
    config.profileDir = cl.profileDir.empty() ? DefaultProfileDir() : std::filesystem::path(cl.profileDir);
    config.dataDir = cl.dataDir.empty() ? DefaultDataDir(argv[0]) : std::filesystem::path(cl.dataDir);
#ifdef NDEBUG
    config.development = cl.dev;
#else
    config.development = true;  // debug builds are development runs
#endif
    config.windowWidth = cl.width;
    config.windowHeight = cl.height;
    config.frameTimesEvery = cl.frameTimes;
    // The separate flag tells a given seed of 0 from no seed at all.
    if (cl.seed) {
        config.seed = *cl.seed;
        config.seedGiven = true;
    }

    std::error_code ec;
    std::filesystem::create_directories(config.profileDir, ec);
    // One game per profile: two would overwrite each other's records and log. A second one runs
    // on a profile in memory and logs to stderr only.
    bool profileBusy = false;
    // Declared before the engine, so it is destroyed after it: the lock is still held while the
    // engine is torn down.
    std::unique_ptr<engine::ProfileLock> profileLock;
    std::string lockProblem;
    // Without a profile directory there is nowhere to put the lock file. `profileBusy` then stays
    // false, and the directory error is what gets logged below.
    if (!ec) {
        auto lock = engine::ProfileLock::Acquire(config.profileDir / "quarb.lock", profileBusy);
        if (lock)
            profileLock = std::move(*lock);
        else
            lockProblem = lock.error();
    }
    // Kept for the messages below, as the path in the config is cleared when the profile is busy.
    const std::filesystem::path profileDir = config.profileDir;
    if (profileBusy) config.profileDir.clear();
    // The log can be opened only once it is known who holds the profile, since its file lies in
    // that directory. That is why `ec` and `lockProblem` are kept and reported after this call.
    engine::Log::Init(engine::Log::ParseLevel(cl.logLevel),
                      ec || profileBusy ? std::string() : (config.profileDir / "quarb.log").string());
    if (ec)
        engine::Log::Error("cannot create the profile directory {}: {}", config.profileDir.string(),
                           ec.message());
    if (profileBusy)
        engine::Log::Error(
            "another Quarb is running on the profile {} ({}); this one keeps its saves in memory "
            "only, and they end with it",
            profileDir.string(), lockProblem);
    else if (!lockProblem.empty())
        engine::Log::Warning("{}; the profile is used without a lock", lockProblem);
    engine::Log::Info("Quarb starting: data {}, profile {}{}", config.dataDir.string(), profileDir.string(),
                      config.headless ? ", headless" : "");

    // Installed before the game loads: a signal that arrives during loading is remembered in the
    // flag, and the loop below ends before its first frame.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    // A run is repeatable from the seed in its log.
    uint32_t seed = config.seedGiven ? config.seed : std::random_device{}();
    // The value is logged whether it was given or drawn, so a run started without --seed can be
    // repeated too.
    engine::Random::InitState(seed);
    engine::Log::Info("random seed {}", seed);

    // The script is read before the game starts, so its log commands hear every line.
    std::unique_ptr<engine::ScriptedInputSource> script;
    if (!cl.script.empty()) {
        auto loaded = engine::ScriptedInputSource::FromFile(cl.script);
        if (!loaded) {
            engine::Log::Error("{}", loaded.error());
            return 1;
        }
        script = std::move(*loaded);
    }

    engine::Engine eng(config);
    if (auto s = eng.Init(); !s) {
        engine::Log::Error("the game data is broken:\n{}", s.error());
        return 1;
    }

    if (auto s = engine::InstallServices(eng); !s) {
        engine::Log::Error("{}", s.error());
        return 1;
    }

    // Placed ahead of the start-up hooks and the first scene, so saves that they commit count
    // towards N. It needs the log, which is up by now, for its warnings.
    InstallKillAfterCommits(config.development);

    // The input manager owns the script from here; it lives as long as the engine.
    engine::ScriptedInputSource* scriptSource = script.get();
    // The raw pointer taken above stays usable after the move and serves to ask for failure at the
    // end. If there is no input manager it is cleared, as a script that nobody plays has no result
    // to report.
    if (script) {
        if (auto* input = eng.Get<engine::InputManager>())
            input->AddSource(std::move(script));
        else
            scriptSource = nullptr;
    }

    // The phases frame the first scene: two run before it is loaded, the third after it has been
    // made active.
    engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
    engine::StartupHooks::Run(engine::StartupPhase::BeforeFirstScene);
    const std::string firstScene = cl.scene.empty() ? "Boot" : cl.scene;
    auto first = eng.scenes().LoadScene(firstScene);
    if (!first) {
        engine::Log::Error("cannot load the first scene: {}", first.error());
        return 1;
    }
    eng.scenes().SetActiveScene(*first);
    engine::Log::Info("scene \"{}\" loaded", firstScene);
    engine::StartupHooks::Run(engine::StartupPhase::AfterFirstScene);

    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    int frame = 0;
    engine::FrameLimiter limiter;
    // A negative --frames removes the limit. The test comes before the frame, so --frames 0 goes
    // straight to the closing log line.
    while (!g_stop && !eng.quitRequested() && (cl.frames < 0 || frame < cl.frames)) {
        // `frame` counts finished frames, so the one about to run is frame + 1. With --at-frame 1
        // the capture is requested before the first RunFrame, when `frame` is still 0.
        if (!cl.screenshot.empty() && frame + 1 == cl.atFrame)
            engine::ScreenCapture::CaptureScreenshot(cl.screenshot);
        eng.RunFrame();
        ++frame;
        // Headless runs are not paced and go as fast as the machine allows, which is how game time
        // can outrun wall time.
        if (!config.headless) {
            // Books the sleep under its own name in the frame timings, and so covers the wait
            // calculation as well as the sleep.
            engine::FrameTimings::Scope t("limiter");
            if (auto wait = limiter.Wait(Clock::now(), engine::Application::targetFrameRate());
                wait > Clock::duration::zero())
                std::this_thread::sleep_for(wait);
        }
    }
    // The run's last line: how long it played and the seed that replays it.
    const double wall = std::chrono::duration<double>(Clock::now() - began).count();
    const double played = engine::Time::realtimeSinceStartup();
    // Read before Quit, because the script belongs to the input manager by now and must not be
    // touched once the engine has let go of it.
    const bool scriptFailed = scriptSource && scriptSource->failed();
    // The factor is game time over wall time: 120 s played in 10 s prints 12.0x. A wall time of
    // zero prints 0.0x instead of dividing by it.
    engine::Log::Info("stopping after {} frames, {:.1f} s of game time in {:.1f} s ({:.1f}x){}; seed {}",
                      frame, played, wall, wall > 0.0 ? played / wall : 0.0,
                      scriptFailed ? ", the input script failed" : "", seed);
    eng.Quit();
    return scriptFailed ? 1 : 0;
}
