#pragma once
// A whole texture (a PNG or one made in code, such as a screen capture) with a UV rectangle.
#include <glm/vec4.hpp>

#include "engine/ui/graphic.h"
#include "engine/ui/texture.h"

namespace engine::ui {

class RawImage : public Graphic {
    ENGINE_TYPE(RawImage, Graphic)
  public:
    TextureRef texture;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y (from the bottom), width, height

    void Serialize(Archive& a) override;
    void Populate(UiMesh& mesh) override;
};

}  // namespace engine::ui
