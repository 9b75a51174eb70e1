#pragma once
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"

namespace Orvak::Common::Utility {

// Scrolls the main texture of its renderer's own material (slime, screens, conveyor belts).
class UVScroll : public engine::Behaviour {
    ENGINE_TYPE(UVScroll, engine::Behaviour)
  public:
    glm::vec2 scrollSpeed{0.0f};
    engine::Ref<engine::Renderer> myRenderer;

    void Update() override;
    void Serialize(engine::Archive& a) override;
};

}  // namespace Orvak::Common::Utility
