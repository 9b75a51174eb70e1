#pragma once
// An opening between occlusion areas (a doorway, a stairwell): a box that touches the areas it
// joins. The camera sees from one area into the next through the part of the screen the portal
// covers. A closed portal (a shut door) hides what lies beyond it.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/math/bounds.h"

namespace engine {

class OcclusionPortal : public Behaviour {
    ENGINE_TYPE(OcclusionPortal, Behaviour)
  public:
    glm::vec3 center{0.0f};  // local to the object
    glm::vec3 size{1.0f};
    bool open = true;

    Bounds worldBounds() const;

    ~OcclusionPortal() override;
    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& a) override;
};

}  // namespace engine
