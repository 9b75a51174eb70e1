#pragma once
// A ribbon left behind by a moving object: points are dropped as it moves and fade out after
// `time` seconds.
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
    ENGINE_TYPE(TrailRenderer, Renderer)
  public:
    float time = 1.0f;
    float minVertexDistance = 0.1f;
    float startWidth = 0.1f;
    float endWidth = 0.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    void LateUpdate() override;
    void GetBounds(glm::vec3& min, glm::vec3& max) const override;
    bool buildsGeometry() const override { return true; }
    void BuildGeometry(const glm::vec3& cameraPosition, std::vector<ColoredVertex>& out) const override;
    void Serialize(Archive& a) override;

  private:
    struct Point {
        glm::vec3 position;
        double born;
    };
    std::vector<Point> points_;  // oldest first
};

}  // namespace engine
