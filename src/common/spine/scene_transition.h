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
    static engine::Routine TransitionRoutine(std::shared_ptr<SceneTransitionRequest> request);
    static void StartNext();

    static inline std::deque<std::shared_ptr<SceneTransitionRequest>> _sceneTransitionRequests;
    static inline engine::Coroutine _transitionRoutine;
    static inline std::set<std::string> _loadedScenes;
};

}  // namespace Orvak::Common::Utility
