#pragma once
// Base of the layout groups: they place and size their active children (those without
// LayoutElement.ignoreLayout) inside their rect less the padding, during the layout pass.
#include <vector>

#include "engine/core/behaviour.h"

namespace engine::ui {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    void Serialize(Archive& a);
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

// Where children sit when they do not fill the group.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Behaviour {
    ENGINE_TYPE(LayoutGroup, Behaviour)
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Serialize(Archive& a) override;

    virtual void Arrange(RectTransform& self) = 0;
    virtual float PreferredSize(RectTransform& self, int axis) = 0;
    virtual float MinSize(RectTransform& /*self*/, int axis) {
        return axis == 0 ? padding.horizontal() : padding.vertical();
    }

    std::vector<RectTransform*> LayoutChildren(RectTransform& self) const;
    // Places a child along an axis: `pos` from the parent rect's left (x) or top (y) edge.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
    // 0, 0.5 or 1 of the free space along an axis (x from the left, y from the top).
    float AlignmentFraction(int axis) const;
    // A child's current size along an axis.
    static float CurrentSize(RectTransform* child, int axis);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)
  public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void Serialize(Archive& a) override;
    void Arrange(RectTransform& self) override;
    float PreferredSize(RectTransform& self, int axis) override;
    float MinSize(RectTransform& self, int axis) override;

  protected:
    virtual bool isVertical() const = 0;

  private:
    float Size(RectTransform* child, int axis, bool preferred) const;
};

}  // namespace engine::ui
