#pragma once
// Debug geometry as plain line lists for the renderer to draw when its debug flag is on.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::vec4 colour{1.0f};
};

class DebugDraw {
  public:
    // Colours: static geometry green, triggers yellow, rigid bodies blue, controllers cyan.
    static constexpr glm::vec4 kStatic{0.2f, 0.9f, 0.2f, 1.0f};
    static constexpr glm::vec4 kTrigger{0.95f, 0.85f, 0.1f, 1.0f};
    static constexpr glm::vec4 kRigidbody{0.3f, 0.5f, 1.0f, 1.0f};
    static constexpr glm::vec4 kController{0.1f, 0.9f, 0.9f, 1.0f};

    // Wireframes of every collider in the physics world.
    static void AppendColliders(std::vector<DebugLine>& out);
    static std::vector<DebugLine> Colliders();
};

}  // namespace engine
