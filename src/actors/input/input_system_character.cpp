/*
 * Rebuilds both axes and all eight buttons as fresh objects that are given this input system.
 * ClearInput sets the starting dead zones and drops whatever state the old objects held.
 */
#include "actors/input/input_system_character.h"

#include "engine/core/type_registry.h"

using Orvak::Common::Input::InputAxis;
using Orvak::Common::Input::InputButton;

ENGINE_REGISTER_TYPE(InputSystem_Character);

void InputSystem_Character::ClearInput() {
    moveAxis = InputAxis(this, true, 0.1f);
    // The controllers set the look axis's dead zone to 0 every frame.
    cameraAxis = InputAxis(this, false, 0.1f);
    interact = InputButton(this);
    jump = InputButton(this);
    pause = InputButton(this);
    inventory = InputButton(this);
    useModule = InputButton(this);
    swapModule = InputButton(this);
    dropModule = InputButton(this);
    dropCupCake = InputButton(this);
}
