#pragma once
// The running engine: clock, world, routines, scenes, assets and the subsystems, driven one frame
// at a time by RunFrame. One engine is current at a time; tests make a fresh one per case.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/frame_timings.h"
#include "engine/core/result.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

class SceneManager;
class AssetDatabase;

struct EngineConfig {
    std::filesystem::path dataDir = "data";
    std::filesystem::path profileDir;  // empty: no profile (tests)
    bool headless = true;
    uint32_t seed = 0;
    bool seedGiven = false;
    // Headless runs step a simulated clock by this much real time per frame.
    float headlessFrameTime = 1.0f / 60.0f;
    int maxFixedStepsPerFrame = 5;
    bool loadAssets = true;  // load data/assets at start
    bool development = false;
    // The run-time platform the game behaves as ("LinuxPlayer", "Android", "IPhonePlayer").
    std::string platform = "LinuxPlayer";
    int windowWidth = 1280;
    int windowHeight = 720;
    // Logs where the frames' time went every this many frames (0: off).
    int frameTimesEvery = 0;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    // Loads project data and assets. Separate from the constructor so that start-up hooks can
    // be registered against a live engine. Returns an error when project data is broken.
    Status Init();

    void RunFrame();
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i)
            RunFrame();
    }
    // Runs `call` once at the end of the current frame (the next one when no frame runs), after
    // the deferred destroys: for work that cannot run where it arises, such as in a destructor
    // called while the engine walks its objects or routines. Calls still queued when the engine
    // goes are dropped.
    void RunAtEndOfFrame(std::function<void()> call) { endOfFrameCalls_.push_back(std::move(call)); }
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs quit callbacks once (OnApplicationQuit and registered quit hooks).
    void Quit();

    const EngineConfig& config() const { return config_; }
    TimeState& time() { return time_; }
    World& world() { return world_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return *scenes_; }
    AssetDatabase& assets() { return *assets_; }
    FrameTimings& timings() { return timings_; }

    void AddSubsystem(std::unique_ptr<Subsystem> s);
    template <class T>
    T* Get() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Subsystem>>& subsystems() const { return subsystems_; }

    // Where real time comes from in windowed runs (seconds); headless runs use the fixed step.
    double ReadRealClock() const;

  private:
    void AdvanceClock();

    EngineConfig config_;
    TimeState time_;
    World world_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<AssetDatabase> assets_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::vector<std::function<void()>> endOfFrameCalls_;
    FrameTimings timings_;
    double fixedAccumulator_ = 0.0;
    double clockStart_ = 0.0;
    double lastRealTime_ = 0.0;
    bool quitRequested_ = false;
    bool quitDone_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
