#pragma once
// Fills the player's input from the HUD's touch controls on the phone: the thumbstick walks, the
// look pad turns (a quarter of its value), the module buttons act while held, pause, inventory
// and the cupcake on their press. Interaction comes from taps (the tap area), not from here.
#include "actors/input/character_touch_controls.h"
#include "actors/input/input_system_character.h"
#include "common/input/input_controller.h"

class InputController_Character_Mobile : public Orvak::Common::Input::InputController {
    ENGINE_TYPE(InputController_Character_Mobile, Orvak::Common::Input::InputController)
  public:
    Orvak::Common::Input::InputSystem* GetCurrentInputSystem() override {
        return _inputSystem_Character.get();
    }
    void UpdateInput() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<InputSystem_Character> _inputSystem_Character;
    CharacterTouchControls controls;
};
