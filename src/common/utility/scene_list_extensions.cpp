/*
 * Picks the loaded scenes whose name matches out of the scene manager's list; no match gives an
 * empty vector.
 */
#include "common/utility/scene_list_extensions.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"

namespace Orvak::Common::Utility {

std::vector<engine::Scene*> SceneListExtensions::GetSceneInstances(const std::string& scene) {
    std::vector<engine::Scene*> out;
    // Engine::Current() is asked for only once an engine exists.
    if (!engine::Engine::HasCurrent()) return out;
    for (auto* s : engine::Engine::Current().scenes().loadedScenes())
        if (s->name() == scene) out.push_back(s);
    return out;
}

}  // namespace Orvak::Common::Utility
