#pragma once
// Fills the player's input from keyboard and mouse on the desktop.
// Keys: W/A/S/D or the arrows walk, the mouse looks, F uses the module, Q swaps, X drops it,
// C drops a cupcake, Escape pauses, I opens the inventory, E interacts, Space jumps. The HUD's
// touch controls (the mouse is finger 0) add to them: the drop-cupcake button acts on release.
#include "actors/input/character_touch_controls.h"
#include "actors/input/input_system_character.h"
#include "common/input/input_controller.h"

class InputController_Character_Editor : public Orvak::Common::Input::InputController {
    ENGINE_TYPE(InputController_Character_Editor, Orvak::Common::Input::InputController)
  public:
    Orvak::Common::Input::InputSystem* GetCurrentInputSystem() override {
        return _inputSystem_Character.get();
    }
    void UpdateInput() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<InputSystem_Character> _inputSystem_Character;
    CharacterTouchControls controls;
};
