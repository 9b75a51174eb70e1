#pragma once
// The walking stick: the finger's place in the rectangle gives an axis in -1..1 per side (a
// vector no longer than 1); the knob glides after it. Lifting zeroes the axis at once.
#include <glm/vec3.hpp>

#include "actors/touch/mobile_control.h"

class Mobile_Thumbstick : public MobileControl {
    ENGINE_TYPE(Mobile_Thumbstick, MobileControl)
  public:
    engine::Ref<engine::ui::RectTransform> _icon;
    float _smoothSpeed = 10.0f;

    glm::vec2 axisValue{0.0f};

    void UpdateControl() override;
    void EvaluateInput() override;
    void ResetInput() override;
    void Serialize(engine::Archive& a) override;

  private:
    glm::vec2 localTouchPos{0.0f};
    glm::vec3 iconVelocity{0.0f};
};
