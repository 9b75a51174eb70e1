/*
 * Reads a collider's position from its bounds, accepting null as no collider.
 */
#include "common/utility/collider_tools.h"

#include "engine/physics/collider.h"

namespace Orvak::Common::Utility {

glm::vec3 ColliderTools::GetColliderCenter(const engine::Collider* collider) {
    return collider ? collider->bounds().center : glm::vec3(0.0f);
}

}  // namespace Orvak::Common::Utility
