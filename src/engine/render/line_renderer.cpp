/*
 * Turns a list of points into a camera-facing ribbon. WorldPoints resolves them to world space and
 * closes the loop; GetBounds and BuildGeometry both start from its result, so they work on the
 * same line. The strip builder then receives each point with its width, colour and place along the
 * line.
 */
#include "engine/render/line_renderer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/billboard_strip.h"

namespace engine {

ENGINE_REGISTER_TYPE(LineRenderer);

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
    // An index outside the list is ignored; this never grows it.
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount()) return positions[static_cast<size_t>(index)];
    return glm::vec3(0.0f);
}

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> pts;
    for (auto& p : positions)
        pts.push_back(useWorldSpace ? p : transform()->TransformPoint(p));
    // The first point is repeated to close the ring; two points would only retrace their single
    // segment.
    if (loop && pts.size() > 2) pts.push_back(pts.front());
    return pts;
}

void LineRenderer::GetBounds(glm::vec3& min, glm::vec3& max) const {
    auto pts = WorldPoints();
    if (pts.empty()) return Renderer::GetBounds(min, max);
    min = max = pts.front();
    for (auto& p : pts) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    // Pads each axis by half the wider end, since the ribbon's facing depends on the camera.
    float w = std::max(startWidth, endWidth) * 0.5f;
    min -= glm::vec3(w);
    max += glm::vec3(w);
}

void LineRenderer::BuildGeometry(const glm::vec3& cam, std::vector<ColoredVertex>& out) const {
    auto pts = WorldPoints();
    // A single point would also make the divisor below zero.
    if (pts.size() < 2) return;
    std::vector<StripPoint> strip;
    for (size_t i = 0; i < pts.size(); ++i) {
        // Counts points, not distance: five points get 0, 0.25, 0.5, 0.75 and 1 however they are
        // spaced.
        float t = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
        strip.push_back({pts[i], glm::mix(startWidth, endWidth, t), glm::mix(startColor, endColor, t), t});
    }
    BuildBillboardStrip(strip, cam, out);
}

void LineRenderer::Serialize(Archive& a) {
    Super::Serialize(a);
    a("positions", positions);
    a("useWorldSpace", useWorldSpace);
    a("loop", loop);
    a("startWidth", startWidth);
    a("endWidth", endWidth);
    a("startColor", startColor);
    a("endColor", endColor);
}

}  // namespace engine
