#pragma once
// Editor aid: the loaded copies of a scene.
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace Orvak::Common::Utility {

class SceneListExtensions {
  public:
    // Every loaded scene named exactly `scene`, in load order.
    static std::vector<engine::Scene*> GetSceneInstances(const std::string& scene);
};

}  // namespace Orvak::Common::Utility
