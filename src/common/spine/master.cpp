#include "common/spine/master.h"

#include "common/spine/scene_transition.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/profile/save_info.h"
#include "world/lighting/lighting_loader.h"

using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

ENGINE_REGISTER_TYPE(Master);
ENGINE_REGISTER_TYPE(Debug_LoadLevel);

void Master::Start() {
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"SplashScreen"};
    SceneTransition::Transition(std::move(request));
}

namespace {
// The lighting of the chapter saved in the profile, as the chapter screen would choose it; the
// first chapter's on a fresh profile.
void ChooseSavedChapterLighting() {
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    if (!chapter) {
        auto* db = ChapterDatabase::instance();
        if (db && !db->chapters.empty()) chapter = db->chapters.front().get();
        if (chapter) engine::Log::Info("Debug_LoadLevel: no chapter saved; \"{}\" it is", chapter->id);
    }
    if (!chapter) {
        engine::Log::Warning("Debug_LoadLevel: there is no chapter; the house keeps its own lighting");
        return;
    }
    LightingLoader::SetLightingSetup(chapter->lightingData.get());
}
}  // namespace

void Debug_LoadLevel::Start() {
    if (SceneTransition::loadedScenes().count("Master")) return;
    ChooseSavedChapterLighting();
    // The game scene (player, popups) with the house, behind the loading screen: game time stands
    // still until both are there, so nothing falls before the floor exists.
    SceneTransitionRequest request;
    request.loadScenes = std::vector<std::string>{"Game", "FarmHouse"};
    request.useLoadingScreen = true;
    request.activeSceneName = "FarmHouse";
    SceneTransition::Transition(std::move(request));
}
