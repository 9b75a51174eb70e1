#include "common/spine/master.h"

#include "common/spine/scene_transition.h"
#include "engine/core/type_registry.h"

using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

ENGINE_REGISTER_TYPE(Master);
ENGINE_REGISTER_TYPE(Debug_LoadLevel);

void Master::Start() {
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"SplashScreen"};
    SceneTransition::Transition(std::move(request));
}

void Debug_LoadLevel::Start() {
    if (SceneTransition::loadedScenes().count("Master")) return;
    // The game scene (player, popups) with the house, behind the loading screen: game time stands
    // still until both are there, so nothing falls before the floor exists.
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"Game", "FarmHouse"};
    request.useLoadingScreen = true;
    request.activeSceneName = "FarmHouse";
    SceneTransition::Transition(std::move(request));
}
