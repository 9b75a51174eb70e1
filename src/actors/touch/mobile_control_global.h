#pragma once
// A control that takes input in every game state, even while its object is inactive (the settings
// screen's quality control, driven by its owner).
#include "actors/touch/mobile_control.h"

class MobileControl_Global : public MobileControl {
    ENGINE_TYPE(MobileControl_Global, MobileControl)
  public:
    bool CanAcceptInput() override { return _rectangle.get() != nullptr; }
};
