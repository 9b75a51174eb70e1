#pragma once
// A cable drawn as a cubic Bezier curve between two objects, leaving each along its forward
// direction.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class BezierLine : public engine::Behaviour {
    ENGINE_TYPE(BezierLine, engine::Behaviour)
  public:
    void Update() override;
    void Serialize(engine::Archive& a) override;

    // The points of the last frame, in world space.
    const std::vector<glm::vec3>& points() const { return _points; }

    // The smallest step used: finer steps would only cost points nobody sees.
    static constexpr float kMinResolution = 0.001f;

  private:
    engine::Ref<engine::Component> _lineRenderer;  // an engine::ILinePointsTarget
    float _resolution = 0.05f;
    engine::Ref<engine::Transform> _sourceA;
    engine::Ref<engine::Transform> _sourceB;
    float _handleDistanceA = 0.0f;
    float _handleDistanceB = 0.0f;

    std::vector<glm::vec3> _points;
    bool _warned = false;
};
