#pragma once
// The look pad: a finger's motion across the screen, scaled by the look sensitivity, per second.
// The first two frames of a touch give no motion.
#include "actors/touch/mobile_control.h"

class Mobile_Trackpad : public MobileControl {
    ENGINE_TYPE(Mobile_Trackpad, MobileControl)
  public:
    glm::vec2 axisValue{0.0f};

    void UpdateControl() override;
    bool CanAcceptInput() override;
    void EvaluateInput() override;
    void OnDown() override;
    void ResetInput() override;

    // The look value of a motion of `delta` pixels in one frame (no motion for a frame time of 0).
    static glm::vec2 LookValue(glm::vec2 delta, float screenWidth, float sensitivity, float frameTime);

  private:
    glm::vec2 _prevPos{0.0f};
    int _inputBuffer = 0;
};
