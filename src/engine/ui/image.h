#pragma once
// A sprite (or a plain colour when there is none) drawn simple, nine-sliced or filled.
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

class Image : public Graphic {
    ENGINE_TYPE(Image, Graphic)
  public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    SpriteRef sprite;
    Type imageType = Type::Simple;  // "type" names the component in data
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    // Shown instead of sprite while set (sprite-swap transitions); not saved.
    SpriteRef overrideSprite;
    const SpriteRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }

    void Serialize(Archive& a) override;
    void Populate(UiMesh& mesh) override;
    float preferredWidth() override;
    float preferredHeight() override;
    // Sets the rect's size to the sprite's size in pixels.
    void SetNativeSize();

  private:
    void PopulateSliced(UiMesh& mesh, const Rect& r, glm::vec4 c);
    void PopulateFilled(UiMesh& mesh, const Rect& r, glm::vec4 uv, glm::vec4 c);
};

}  // namespace engine::ui
