/*
 * Holds the engine's start-up, frame loop and shutdown. The constructor makes this engine the
 * current one, and the destructor gives the place back to the one before it. RunFrame moves the
 * clock first, since all later phases read its deltas, then runs input, fixed steps, update, scene
 * progress and rendering, and leaves destroys and queued calls to the end. Subsystems are called
 * in the order they were added.
 */
#include "engine/core/engine.h"

#include <chrono>

#include "engine/core/application.h"
#include "engine/core/asset_database.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Set before the members below are built, so code their constructors run already finds this
    // engine through Current().
    previous_ = g_current;
    g_current = this;
    assets_ = std::make_unique<AssetDatabase>(config_.dataDir);
    scenes_ = std::make_unique<SceneManager>(*assets_);
    clockStart_ = SteadySeconds();
    timings_.Enable(config_.frameTimesEvery);
}

Engine::~Engine() {
    routines_.StopEverything();
    // Subsystems last: scene objects unregister from them as they are destroyed.
    scenes_->DestroyAll();
    world_.DestroyAllNow();
    // Catches routines started by callbacks while the objects were being destroyed.
    routines_.StopEverything();
    assets_.reset();
    subsystems_.clear();
    g_current = previous_;
}

// Needs a live engine; ask HasCurrent first where there may be none.
Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// Gathers the errors of every step instead of stopping at the first, one per line. A missing
// layers or scenes file is not an error.
Status Engine::Init() {
    std::string errors;
    for (auto& e : TypeRegistry::Get().errors())
        errors += e + "\n";
    auto layersFile = config_.dataDir / "project" / "layers.json";
    if (std::filesystem::exists(layersFile)) {
        if (auto s = Layers::Load(layersFile); !s) errors += s.error() + "\n";
    }
    auto scenesFile = config_.dataDir / "project" / "scenes.json";
    if (std::filesystem::exists(scenesFile)) {
        if (auto s = scenes_->LoadRegistry(scenesFile); !s) errors += s.error() + "\n";
    }
    if (config_.loadAssets) {
        if (auto s = assets_->LoadAll(); !s) errors += s.error() + "\n";
    }
    if (!errors.empty()) {
        errors.pop_back();
        return Error{errors};
    }
    return {};
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> s) {
    subsystems_.push_back(std::move(s));
}

double Engine::ReadRealClock() const {
    return SteadySeconds() - clockStart_;
}

void Engine::AdvanceClock() {
    float realDelta;
    // The first frame has a delta of zero. Headless frames then add the configured step, so
    // results do not depend on the machine's speed.
    if (config_.headless) {
        realDelta = time_.frameCount == 0 ? 0.0f : config_.headlessFrameTime;
        time_.realtimeSinceStartup += realDelta;
    } else {
        double now = ReadRealClock();
        realDelta = time_.frameCount == 0 ? 0.0f : static_cast<float>(now - lastRealTime_);
        lastRealTime_ = now;
        time_.realtimeSinceStartup = now;
    }
    // Caps a long stall for game time only; realtimeSinceStartup keeps the full amount. With a cap
    // of 0.1 and a timeScale of 0.5, a 2 s stall gives unscaled 0.1 and delta 0.05.
    float unscaled = std::min(realDelta, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = unscaled;
    time_.unscaledTime += unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
}

void Engine::RunFrame() {
    timings_.NextFrame();
    AdvanceClock();

    {
        FrameTimings::Scope t("input");
        for (auto& s : subsystems_)
            s->PollInput();
    }

    // Fixed steps catch up with scaled time.
    {
        FrameTimings::Scope t("fixed");
        world_.CallStarts();
        fixedAccumulator_ += time_.deltaTime;
        int steps = 0;
        // A delta of 0.05 with steps of 0.02 runs two steps and carries 0.01 over. The small
        // tolerance keeps rounding from delaying a step that is due.
        while (fixedAccumulator_ >= time_.fixedDeltaTime - 1e-7 && steps < config_.maxFixedStepsPerFrame) {
            fixedAccumulator_ -= time_.fixedDeltaTime;
            time_.fixedTime += time_.fixedDeltaTime;
            time_.inFixedStep = true;
            world_.FixedUpdate();
            for (auto& s : subsystems_)
                s->FixedStep(time_.fixedDeltaTime);
            time_.inFixedStep = false;
            routines_.ResumeAfterFixedStep();
            ++steps;
        }
        // At the limit the remaining time is dropped, so slow frames cannot pile up ever more
        // steps.
        if (steps == config_.maxFixedStepsPerFrame) fixedAccumulator_ = 0.0;
    }

    {
        FrameTimings::Scope t("update");
        // A second pass, for what the fixed steps have created.
        world_.CallStarts();
        world_.Update();
        for (auto& s : subsystems_)
            s->AfterUpdate();
        routines_.ResumeAfterUpdate();
        world_.LateUpdate();
        for (auto& s : subsystems_)
            s->LateFrame();
    }

    {
        FrameTimings::Scope t("scenes");
        scenes_->Progress();
    }

    {
        FrameTimings::Scope t("render");
        for (auto& s : subsystems_)
            s->Render();
    }

    FrameTimings::Scope t("end");
    routines_.ResumeEndOfFrame();
    world_.ProcessDestroys();
    // Calls queued by these run in the next frame.
    auto calls = std::move(endOfFrameCalls_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before calls can
    // queue more.
    endOfFrameCalls_.clear();
    for (auto& call : calls)
        call();
    for (auto& s : subsystems_)
        s->EndFrame();
}

void Engine::Quit() {
    if (quitDone_) return;
    // Set before the callbacks, so a Quit from inside one returns at once.
    quitDone_ = true;
    world_.ApplicationQuit();
    Application::NotifyQuit();
    // Services finish what the game's last saves asked of them.
    for (size_t i = 0; i < subsystems_.size(); ++i)
        subsystems_[i]->ApplicationQuit();
}

}  // namespace engine
