#pragma once
// Constant spinning, about world axes and about the object's own axes.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace Orvak::Common::Utility {

class SpinObject : public engine::Behaviour {
    ENGINE_TYPE(SpinObject, engine::Behaviour)
  public:
    void Update() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::Transform> obj;  // its own object when empty
    glm::vec3 worldSpin{0.0f};           // degrees per second
    glm::vec3 selfSpin{0.0f};
};

}  // namespace Orvak::Common::Utility
