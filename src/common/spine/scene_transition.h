#pragma once
// Queued additive scene loads and unloads, served one request at a time by a routine on the
// persistent routine host, optionally behind the loading screen with game time stopped.
#include <deque>
#include <memory>
#include <set>
#include <string>

#include "common/spine/scene_transition_request.h"
#include "engine/core/routine.h"

namespace Orvak::Common::Utility {

class SceneTransition {
  public:
    static void Transition(SceneTransitionRequest transitionRequest);
    static bool transitioning();
    static const std::set<std::string>& loadedScenes() { return _loadedScenes; }
    static size_t queuedCount() { return _sceneTransitionRequests.size(); }
    static void Reset();

  private:
    struct Progress;
    struct CutShortGuard;
    static engine::Routine TransitionRoutine(std::shared_ptr<SceneTransitionRequest> request);
    static engine::Routine WindUpRoutine(std::shared_ptr<Progress> progress);
    static void StartNext();
    static void CutShort(std::shared_ptr<Progress> progress);
    static void Serve(engine::Routine routine);

    static inline std::deque<std::shared_ptr<SceneTransitionRequest>> _sceneTransitionRequests;
    static inline engine::Coroutine _transitionRoutine;
    // A routine was cut short and its wind-up has not started yet: requests wait for it. Held
    // by the engine's end-of-frame call, so it lapses with an engine that goes before running it.
    static inline std::weak_ptr<Progress> _windUpPending;
    static inline std::set<std::string> _loadedScenes;
};

}  // namespace Orvak::Common::Utility
