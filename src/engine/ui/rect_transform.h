#pragma once
// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// pivot (fraction of the element), anchored position (pivot from the anchors' reference point)
// and size delta (size beyond the anchors' span). Scale and the rotation about the screen axis
// come from the object's transform (local scale x/y, rotation about z). Units are canvas units,
// y up. The layout pass fills rect() and the matrix to screen pixels once per frame.
#include <array>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace engine::ui {

class RectTransform final : public Component {
    ENGINE_TYPE(RectTransform, Component)
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    void Serialize(Archive& a) override;

    // Fills the parent (anchors 0..1, no size delta).
    void SetStretch();
    enum class Axis { Horizontal, Vertical };
    // Sets the size along an axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The element's rectangle relative to its pivot, from the last layout pass.
    const Rect& rect() const { return rect_; }
    // Local (rect) coordinates to screen pixels (origin bottom-left).
    const glm::mat3& localToScreen() const { return toScreen_; }
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // Bottom-left, top-left, top-right, bottom-right in screen pixels.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    Rect screenRect() const;  // bounding box of the corners
    bool ContainsScreenPoint(glm::vec2 screen) const;
    RectTransform* parentRect() const;

    // Layout pass: computes rect and matrix from the parent's.
    void ApplyLayout(const Rect& parentRect, const glm::mat3& parentToScreen);
    void SetLayoutResult(const Rect& r, const glm::mat3& m);
    uint64_t layoutSerial() const { return layoutSerial_; }

  private:
    Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};
    glm::mat3 toScreen_{1.0f};
    uint64_t layoutSerial_ = 0;
};

// The 2D matrix of a translation, a rotation (degrees, counter-clockwise) and a scale.
glm::mat3 Trs2D(glm::vec2 translation, float degrees, glm::vec2 scale);

}  // namespace engine::ui
