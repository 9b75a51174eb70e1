#pragma once
// A plain on-screen button: the base control's flags are all it offers.
#include "actors/touch/mobile_control.h"

class Mobile_Button : public MobileControl {
    ENGINE_TYPE(Mobile_Button, MobileControl)
};
