/*
 * Widens each point of a path into two edge vertices, at right angles to both the path and the
 * line to the camera, and appends two triangles per segment to out.
 */
#include "engine/render/billboard_strip.h"

#include <glm/geometric.hpp>

namespace engine {

void BuildBillboardStrip(const std::vector<StripPoint>& pts, const glm::vec3& cam,
                         std::vector<ColoredVertex>& out) {
    if (pts.size() < 2) return;
    std::vector<glm::vec3> side(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) {
        // The last point has no next one and reuses the direction of the segment before it.
        glm::vec3 dir = i + 1 < pts.size() ? pts[i + 1].position - pts[i].position
                                           : pts[i].position - pts[i - 1].position;
        glm::vec3 toCam = cam - pts[i].position;
        glm::vec3 s = glm::cross(dir, toCam);
        float len = glm::length(s);
        // A segment pointing straight at the camera has no sideways direction, so its width
        // collapses to zero instead of dividing by zero.
        side[i] = len > 1e-6f ? s / len * (pts[i].width * 0.5f) : glm::vec3(0.0f);
    }
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const auto& a = pts[i];
        const auto& b = pts[i + 1];
        ColoredVertex a0{a.position - side[i], {a.u, 0.0f}, a.color};
        ColoredVertex a1{a.position + side[i], {a.u, 1.0f}, a.color};
        ColoredVertex b0{b.position - side[i + 1], {b.u, 0.0f}, b.color};
        ColoredVertex b1{b.position + side[i + 1], {b.u, 1.0f}, b.color};
        // Neighbouring segments share edge positions, so the ribbon has no gaps; 4 points give 18
        // vertices.
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
}

}  // namespace engine
