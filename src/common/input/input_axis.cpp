/*
 * Stores a raw 2D value and derives the filtered one from it on every write, through Filter.
 */
#include "common/input/input_axis.h"

#include <glm/geometric.hpp>

#include "common/input/input_system.h"

namespace Orvak::Common::Input {

InputAxis::InputAxis(InputSystem* parentSystem, bool newAutoNormalize, float newDeadzone)
    : _parentSystem(parentSystem), autoNormalize_(newAutoNormalize), deadzone_(newDeadzone) {}

// An axis without a parent system counts as enabled.
bool InputAxis::parentDisabled() const {
    auto* s = _parentSystem.get();
    return s && s->disabled;
}

glm::vec2 InputAxis::axisRaw() const {
    return parentDisabled() ? glm::vec2(0.0f) : _axisHidden;
}

void InputAxis::setAxisRaw(const glm::vec2& value) {
    _axisHidden = value;
    Filter();
}

// Refilters both components, since the length depends on both.
void InputAxis::setX(float value) {
    _axisHidden.x = value;
    Filter();
}

void InputAxis::setY(float value) {
    _axisHidden.y = value;
    Filter();
}

void InputAxis::Filter() {
    if (parentDisabled()) {
        axis_ = glm::vec2(0.0f);
        return;
    }
    axis_ = _axisHidden;
    // This is the squared length: (3, 4) gives 25 and normalises to (0.6, 0.8). With a dead zone
    // of 0.2, (0.1, 0.1) gives 0.02, below 0.04, and becomes zero.
    float s = glm::dot(_axisHidden, _axisHidden);
    if (s > 1.0f && autoNormalize_) axis_ = _axisHidden / std::sqrt(s);
    // The dead zone tests the raw length, so normalising never moves a value into it.
    if (s < deadzone_ * deadzone_) axis_ = glm::vec2(0.0f);
}

}  // namespace Orvak::Common::Input
