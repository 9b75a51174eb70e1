#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/utility/secure_event.h"

namespace Orvak::Common::Utility {

// One queued change of scenes: names to unload, names to load (additively), an optional loading
// screen, the scene to make active and a completion event.
class SceneTransitionRequest {
  public:
    std::optional<std::vector<std::string>> unloadScenes;
    std::optional<std::vector<std::string>> loadScenes;
    bool useLoadingScreen = false;
    float loadingScreenDelay = 0.0f;  // seconds of real time
    std::string activeSceneName;
    std::shared_ptr<SecureEvent<>> callback = std::make_shared<SecureEvent<>>();
};

}  // namespace Orvak::Common::Utility
