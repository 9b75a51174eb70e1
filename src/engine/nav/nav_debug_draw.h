#pragma once
// Navigation debug geometry as line lists: mesh polygon edges, links and agent paths.
#include <vector>

#include "engine/physics/debug_draw.h"

namespace engine {

class NavDebugDraw {
  public:
    static constexpr glm::vec4 kMeshEdge{0.1f, 0.6f, 0.9f, 1.0f};
    static constexpr glm::vec4 kLinkOn{0.2f, 1.0f, 0.4f, 1.0f};
    static constexpr glm::vec4 kLinkOff{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr glm::vec4 kPath{1.0f, 0.5f, 0.0f, 1.0f};

    static void AppendNavMesh(std::vector<DebugLine>& out);
    static void AppendAgentPaths(std::vector<DebugLine>& out);
    static void AppendPath(const std::vector<glm::vec3>& corners, std::vector<DebugLine>& out,
                           const glm::vec4& colour = kPath);
};

}  // namespace engine
