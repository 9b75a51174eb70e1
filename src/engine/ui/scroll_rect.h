#pragma once
// A scroll view: dragging (or the wheel) moves the content rect inside the viewport, kept so that
// the content covers the viewport (or sits at its top-left when smaller). Inertia carries a flick
// on, slowing by decelerationRate per second.
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/math/rect.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
    ENGINE_TYPE(ScrollRect, Behaviour)
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // none: the scroll view's own rect
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float scrollSensitivity = 20.0f;
    UiEvent<glm::vec2> onValueChanged;

    void Serialize(Archive& a) override;
    void LateUpdate() override;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

    // 0 at the left/bottom end, 1 at the right/top end.
    glm::vec2 normalizedPosition() const;
    void setNormalizedPosition(glm::vec2 n);
    glm::vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {0.0f, 0.0f}; }

  private:
    RectTransform* view() const;
    // Content bounds and viewport rect in the viewport's local space.
    bool Bounds(Rect& contentBounds, Rect& viewRect) const;
    // Offset that brings the content back inside the limits.
    glm::vec2 ClampOffset() const;
    void MoveContent(glm::vec2 deltaUnits);
    float UnitsPerPixel() const;

    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};
    glm::vec2 lastPosition_{0.0f};
};

}  // namespace engine::ui
