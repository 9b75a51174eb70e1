#pragma once
// The player's input: a move axis, a look axis and eight buttons, filled by the controllers.
#include "common/input/input_axis.h"
#include "common/input/input_button.h"
#include "common/input/input_system.h"

class InputSystem_Character : public Orvak::Common::Input::InputSystem {
    ENGINE_TYPE(InputSystem_Character, Orvak::Common::Input::InputSystem)
  public:
    Orvak::Common::Input::InputAxis moveAxis;
    Orvak::Common::Input::InputAxis cameraAxis;
    Orvak::Common::Input::InputButton interact;
    Orvak::Common::Input::InputButton jump;
    Orvak::Common::Input::InputButton pause;
    Orvak::Common::Input::InputButton inventory;
    Orvak::Common::Input::InputButton useModule;
    Orvak::Common::Input::InputButton swapModule;
    Orvak::Common::Input::InputButton dropModule;
    Orvak::Common::Input::InputButton dropCupCake;

    void ClearInput() override;
};
