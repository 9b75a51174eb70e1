#pragma once
// A volume of space the renderer culls by: what lies in an area is drawn only when the camera's
// area sees it, directly or through a chain of open portals. Areas do not move once enabled.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"

namespace engine {

class OcclusionArea : public Behaviour {
    ENGINE_TYPE(OcclusionArea, Behaviour)
  public:
    glm::vec3 center{0.0f};  // local to the object
    glm::vec3 size{1.0f};

    // The box in world space (axis-aligned around the object's rotated box).
    Bounds worldBounds() const;

    ~OcclusionArea() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& a) override;
};

}  // namespace engine
