#pragma once
// Base of everything the UI draws (images, raw images, texts). The behaviour's enabled flag
// hides the graphic without deactivating its object; raycastTarget makes it catch the pointer.
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_mesh.h"

namespace engine::ui {

class RectTransform;
class Canvas;

struct GraphicDrawState {
    float groupAlpha = 1.0f;  // product of the canvas groups above
    bool clipped = false;
    Rect clip;                 // screen pixels
    float canvasScale = 1.0f;  // pixels per canvas unit
    bool visible = true;       // false: a mask hides the graphic itself
};

class Graphic : public Behaviour {
    ENGINE_TYPE(Graphic, Behaviour)
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    void Serialize(Archive& a) override;
    void Awake() override;

    RectTransform* rectTransform() const;
    // The colour as drawn: colour, transition tint and group alpha.
    glm::vec4 drawColor() const;

    // Set by selectables (colour tint transitions) and toggles; not saved.
    glm::vec4 transitionTint{1.0f};
    float transitionAlpha = 1.0f;

    // Appends the graphic's geometry; `mesh` batches are switched by the graphic itself.
    virtual void Populate(UiMesh& mesh);
    // Whether a point (local coordinates of the rect) hits the graphic; the rect test is done.
    virtual bool HitTest(glm::vec2) const { return true; }
    // Preferred size for layout groups and fitters; negative: none.
    virtual float preferredWidth() { return -1.0f; }
    virtual float preferredHeight() { return -1.0f; }

    const GraphicDrawState& drawState() const { return drawState_; }
    void SetDrawState(const GraphicDrawState& s) { drawState_ = s; }

  protected:
    // A quad of the rect's local rectangle `r` with texture coordinates uv (u0, v0 top, u1, v1 bottom).
    void AddRectQuad(UiMesh& mesh, const Rect& r, glm::vec4 uv, glm::vec4 color) const;
    UiVertex Vertex(glm::vec2 local, glm::vec2 uv, glm::vec4 color) const;
    const Rect* clipOrNull() const { return drawState_.clipped ? &drawState_.clip : nullptr; }

  private:
    GraphicDrawState drawState_;
};

}  // namespace engine::ui
