#pragma once
// Sizes layout groups and fitters ask of an element: minimum, preferred and flexible, per axis
// (0 horizontal, 1 vertical), from its LayoutElement, its own layout group, or its graphics.
namespace engine::ui {

class RectTransform;

class LayoutUtility {
  public:
    static bool IgnoresLayout(RectTransform* rt);
    static float GetMinSize(RectTransform* rt, int axis);
    static float GetPreferredSize(RectTransform* rt, int axis);
    static float GetFlexibleSize(RectTransform* rt, int axis);
};

}  // namespace engine::ui
