/*
 * Declares a renderer component whose geometry is built from a point list for a given camera
 * position. Points arrive by direct edits, the position methods or the ILinePointsTarget
 * interface, and all end up in the one public vector that bounds and geometry are computed from.
 */
#pragma once
// A ribbon through a list of points, facing the camera, with widths and colours blended from
// start to end.
#include <vector>

#include "engine/animation/line_points_target.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer, public ILinePointsTarget {
    ENGINE_TYPE(LineRenderer, Renderer)
  public:
    std::vector<glm::vec3> positions;
    // When false, points are local to the object and follow its transform.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};

    int positionCount() const { return static_cast<int>(positions.size()); }
    // A negative count is treated as zero; shrinking drops points from the end.
    void setPositionCount(int n) { positions.resize(static_cast<size_t>(std::max(0, n))); }
    void SetPosition(int index, const glm::vec3& p);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<glm::vec3>& p) { positions = p; }
    void SetLinePoints(const std::vector<glm::vec3>& points) override { SetPositions(points); }

    void GetBounds(glm::vec3& min, glm::vec3& max) const override;
    bool buildsGeometry() const override { return true; }
    void BuildGeometry(const glm::vec3& cameraPosition, std::vector<ColoredVertex>& out) const override;
    void Serialize(Archive& a) override;

  private:
    std::vector<glm::vec3> WorldPoints() const;
};

}  // namespace engine
