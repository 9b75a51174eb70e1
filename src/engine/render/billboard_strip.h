#pragma once
// Builds a camera-facing ribbon through points, for line and trail renderers.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/renderer.h"

namespace engine {

struct StripPoint {
    glm::vec3 position;
    float width;
    glm::vec4 color;
    float u;
};

void BuildBillboardStrip(const std::vector<StripPoint>& points, const glm::vec3& cameraPosition,
                         std::vector<ColoredVertex>& out);

}  // namespace engine
