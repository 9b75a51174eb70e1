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

bool SceneTransition::transitioning() {
    return _transitionRoutine.running();
}

void SceneTransition::Transition(SceneTransitionRequest transitionRequest) {
    _sceneTransitionRequests.push_back(
        std::make_shared<SceneTransitionRequest>(std::move(transitionRequest)));
    // A routine that died with its host (destroyed) no longer serves: the queue goes on.
    if (_transitionRoutine && !_transitionRoutine.running()) _transitionRoutine = {};
    if (!_transitionRoutine) StartNext();
}

void SceneTransition::StartNext() {
    if (_sceneTransitionRequests.empty()) return;
    auto request = _sceneTransitionRequests.front();
    _sceneTransitionRequests.pop_front();
    _transitionRoutine = CoroutineRunner::RunCoroutine(TransitionRoutine(request));
}

engine::Routine SceneTransition::TransitionRoutine(std::shared_ptr<SceneTransitionRequest> request) {
    if (request->useLoadingScreen) {
        engine::AsyncOperation op = Scenes().LoadSceneAsync(kLoadingScreen);
        co_await op;
        co_await engine::WaitForSecondsRealtime{request->loadingScreenDelay};
        engine::Time::setTimeScale(0.0f);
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

    _transitionRoutine = {};
    request->callback->Invoke();
    if (!_transitionRoutine) StartNext();
}

void SceneTransition::Reset() {
    _sceneTransitionRequests.clear();
    _transitionRoutine = {};
    _loadedScenes.clear();
}

}  // namespace Orvak::Common::Utility
