/*
 * Turns a stream of pressed states into held flags and one-update edge flags.
 */
#include "common/input/input_button.h"

#include "common/input/input_system.h"

namespace Orvak::Common::Input {

bool InputButton::parentDisabled() const {
    auto* s = _parentSystem.get();
    return s && s->disabled;
}

// The edge flag is taken from the old held flag before that is overwritten, so a repeated press
// clears _onDown.
void InputButton::UpdateButton(bool pressed) {
    if (pressed) {
        _onDown = !_down;
        _down = true;
        _onUp = false;
        _up = false;
    } else {
        _onUp = !_up;
        _up = true;
        _onDown = false;
        _down = false;
    }
}

void InputButton::Toggle() {
    if (_down) {
        UpdateButton(false);
        return;
    }
    _onDown = true;
    _down = true;
    _onUp = false;
    _up = false;
}

}  // namespace Orvak::Common::Input
