#pragma once
// A button of an input system with its edges: onDown and onUp hold for the one update after a
// change. While the system is disabled it reads released.
#include "engine/core/ref.h"

namespace Orvak::Common::Input {

class InputSystem;

class InputButton {
  public:
    InputButton() = default;
    explicit InputButton(InputSystem* parentSystem) : _parentSystem(parentSystem) {}

    bool onDown() const { return !parentDisabled() && _onDown; }
    bool down() const { return !parentDisabled() && _down; }
    bool onUp() const { return !parentDisabled() && _onUp; }
    bool up() const { return parentDisabled() || _up; }

    // Once per frame per button, with whether it is pressed now.
    void UpdateButton(bool pressed);
    void Toggle();

  private:
    bool parentDisabled() const;

    engine::Ref<InputSystem> _parentSystem;
    bool _onDown = false;
    bool _down = false;
    bool _onUp = false;
    bool _up = true;
};

}  // namespace Orvak::Common::Input
