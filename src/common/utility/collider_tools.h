#pragma once
// Editor aid: where a collider is.
#include <glm/vec3.hpp>

namespace engine {
class Collider;
}

namespace Orvak::Common::Utility {

class ColliderTools {
  public:
    // The centre of the collider's world bounds; the origin for no collider.
    static glm::vec3 GetColliderCenter(const engine::Collider* collider);
};

}  // namespace Orvak::Common::Utility
