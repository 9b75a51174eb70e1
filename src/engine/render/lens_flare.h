#pragma once
// A lens flare's settings, kept for lighting scenarios; this renderer draws no flares.
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace engine {

class LensFlare : public Behaviour {
    ENGINE_TYPE(LensFlare, Behaviour)
  public:
    glm::vec4 color{1.0f};
    float brightness = 1.0f;
    float fadeSpeed = 3.0f;

    void Serialize(Archive& a) override;
};

}  // namespace engine
