#include "common/spine/scene_transition.h"

#include "common/utility/coroutine_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/render/light_probes.h"

namespace Orvak::Common::Utility {

namespace {
const engine::StaticResetRegistrar g_reset("SceneTransition", &SceneTransition::Reset);
constexpr const char* kLoadingScreen = "LoadingScreen";

engine::SceneManager& Scenes() {
    return engine::Engine::Current().scenes();
}
}  // namespace

// What the request being served has done to the rest state, so that a routine cut short (its
// host destroyed, which ends every routine on it) can be wound up: the loading screen taken
// down, game time started again and the queue served on.
struct SceneTransition::Progress {
    bool finished = false;
    engine::AsyncOperation loadingScreenLoad;
    bool timeStopped = false;
};

struct SceneTransition::CutShortGuard {
    std::shared_ptr<Progress> progress;
    ~CutShortGuard() {
        if (!progress->finished) CutShort(progress);
    }
};

bool SceneTransition::transitioning() {
    return _transitionRoutine.running() || !_windUpPending.expired();
}

void SceneTransition::Transition(SceneTransitionRequest transitionRequest) {
    _sceneTransitionRequests.push_back(
        std::make_shared<SceneTransitionRequest>(std::move(transitionRequest)));
    if (!transitioning()) StartNext();
}

void SceneTransition::StartNext() {
    if (_sceneTransitionRequests.empty()) return;
    auto request = _sceneTransitionRequests.front();
    _sceneTransitionRequests.pop_front();
    Serve(TransitionRoutine(request));
}

void SceneTransition::Serve(engine::Routine routine) {
    auto started = CoroutineRunner::RunCoroutine(std::move(routine));
    // A routine that ended in its first step has already moved the queue on.
    if (started.running()) _transitionRoutine = started;
}

void SceneTransition::CutShort(std::shared_ptr<Progress> progress) {
    // Called from the routine's frame as it is destroyed, while the engine walks its routines
    // or objects: the wind-up starts once that is over (never, when the engine is going).
    if (!engine::Engine::HasCurrent()) return;
    _transitionRoutine = {};
    _windUpPending = progress;
    engine::Engine::Current().RunAtEndOfFrame([progress] {
        engine::Log::Warning(
            "SceneTransition: a transition was cut short (its routine host was destroyed); "
            "taking the loading screen down and serving the next request");
        _windUpPending.reset();
        Serve(WindUpRoutine(progress));
    });
}

engine::Routine SceneTransition::WindUpRoutine(std::shared_ptr<Progress> progress) {
    CutShortGuard guard{progress};
    if (progress->loadingScreenLoad) {
        if (!progress->loadingScreenLoad->isDone) co_await progress->loadingScreenLoad;
        if (Scenes().GetSceneByName(kLoadingScreen)) {
            engine::AsyncOperation op = Scenes().UnloadSceneAsync(kLoadingScreen);
            co_await op;
        }
    }
    if (progress->timeStopped) engine::Time::setTimeScale(1.0f);
    progress->finished = true;
    _transitionRoutine = {};
    StartNext();
}

engine::Routine SceneTransition::TransitionRoutine(std::shared_ptr<SceneTransitionRequest> request) {
    auto progress = std::make_shared<Progress>();
    CutShortGuard guard{progress};
    if (request->useLoadingScreen) {
        progress->loadingScreenLoad = Scenes().LoadSceneAsync(kLoadingScreen);
        co_await progress->loadingScreenLoad;
        co_await engine::WaitForSecondsRealtime{request->loadingScreenDelay};
        engine::Time::setTimeScale(0.0f);
        progress->timeStopped = true;
    }

    if (!request->unloadScenes) {
        co_await engine::WaitNextFrame{};
    } else {
        for (const auto& name : *request->unloadScenes) {
            if (name.empty()) continue;
            if (Scenes().GetSceneByName(name)) {
                engine::AsyncOperation op = Scenes().UnloadSceneAsync(name);
                co_await op;
            }
            _loadedScenes.erase(name);
        }
        co_await engine::WaitNextFrame{};
    }

    if (!request->loadScenes) {
        co_await engine::WaitNextFrame{};
    } else {
        for (const auto& name : *request->loadScenes) {
            if (name.empty()) continue;
            if (!Scenes().GetSceneByName(name)) {
                engine::AsyncOperation op = Scenes().LoadSceneAsync(name);
                co_await op;
                // A scene that cannot be loaded must not hold up the rest of the request.
                if (!op->error.empty()) {
                    engine::Log::Error("SceneTransition: scene \"{}\" could not be loaded", name);
                    continue;
                }
            }
            _loadedScenes.insert(name);
        }
        co_await engine::WaitNextFrame{};
    }

    if (!request->activeSceneName.empty()) {
        if (auto* scene = Scenes().GetSceneByName(request->activeSceneName)) Scenes().SetActiveScene(scene);
    }
    co_await engine::WaitNextFrame{};

    // The light probes of every scene now loaded form one set.
    engine::LightProbes::Get().Tetrahedralize();

    if (request->useLoadingScreen) {
        co_await engine::WaitForSecondsRealtime{request->loadingScreenDelay};
        engine::AsyncOperation op = Scenes().UnloadSceneAsync(kLoadingScreen);
        co_await op;
        engine::Time::setTimeScale(1.0f);
    }

    progress->finished = true;
    _transitionRoutine = {};
    request->callback->Invoke();
    if (!_transitionRoutine) StartNext();
}

void SceneTransition::Reset() {
    _sceneTransitionRequests.clear();
    _transitionRoutine = {};
    _windUpPending.reset();
    _loadedScenes.clear();
}

}  // namespace Orvak::Common::Utility
