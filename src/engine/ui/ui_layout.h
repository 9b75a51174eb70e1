#pragma once
// The layout pass of a canvas: from the root down, fits content sizes, arranges layout groups,
// places every rect, and lists the canvas's graphics in drawing order and its raycast targets
// with the alpha and clipping of the canvas groups and masks above them.
#include <glm/vec2.hpp>

namespace engine::ui {

class Canvas;

class UiLayout {
  public:
    static void UpdateCanvas(Canvas& canvas, glm::vec2 screenSize);
};

}  // namespace engine::ui
