#pragma once
// How big a canvas unit is on screen. ScaleWithScreenSize blends between matching the reference
// width and the reference height (in log space, so a screen twice as wide and half as high
// with a match of 0.5 keeps the scale 1).
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"

namespace engine::ui {

class CanvasScaler : public Behaviour {
    ENGINE_TYPE(CanvasScaler, Behaviour)
  public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // for ConstantPixelSize

    void Serialize(Archive& a) override;
    float ComputeScale(glm::vec2 screenSize) const;
};

}  // namespace engine::ui
