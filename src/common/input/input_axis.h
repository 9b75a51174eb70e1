#pragma once
// A 2D axis of an input system: the raw value as written, and the filtered value readers use
// (normalised when longer than 1 if asked, zero inside the dead zone or while disabled).
#include <glm/vec2.hpp>

#include "engine/core/ref.h"

namespace Orvak::Common::Input {

class InputSystem;

class InputAxis {
  public:
    InputAxis() = default;
    InputAxis(InputSystem* parentSystem, bool newAutoNormalize, float newDeadzone);

    // Reads zero while the system is disabled.
    glm::vec2 axisRaw() const;
    void setAxisRaw(const glm::vec2& value);
    // Read the filtered value; write one raw component and refilter.
    float x() const { return axis_.x; }
    float y() const { return axis_.y; }
    void setX(float value);
    void setY(float value);

    glm::vec2 axis() const { return axis_; }
    bool autoNormalize() const { return autoNormalize_; }
    float deadzone() const { return deadzone_; }
    // Takes effect at the next raw write.
    void ChangeDeadzone(float newDeadzone) { deadzone_ = newDeadzone; }

  private:
    bool parentDisabled() const;
    void Filter();

    engine::Ref<InputSystem> _parentSystem;
    glm::vec2 _axisHidden{0.0f};
    glm::vec2 axis_{0.0f};
    bool autoNormalize_ = false;
    float deadzone_ = 0.0f;
};

}  // namespace Orvak::Common::Input
