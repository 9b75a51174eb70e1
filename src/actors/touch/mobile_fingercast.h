#pragma once
// The tap area: a short tap that began inside it and that no other control took becomes one
// `raycastEvent` at the lift position; a press held for `_timeThreshold` or longer, or a cancelled
// touch, raises nothing.
#include <vector>

#include "actors/touch/mobile_control.h"
#include "actors/touch/vector2_event.h"

class Mobile_Fingercast : public MobileControl {
    ENGINE_TYPE(Mobile_Fingercast, MobileControl)
  public:
    struct TouchOverTime {
        int touchID = -1;
        float timeTouching = 0.0f;
    };

    float _timeThreshold = 0.2f;
    Vector2Event raycastEvent;

    const std::vector<TouchOverTime>& touchOverTimes() const { return _touchOverTimes; }

    bool CanAcceptInput() override;
    void EvaluateInput() override;
    void ResetInput() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::vector<TouchOverTime> _touchOverTimes;
};
