#include "actors/input/input_controller_character_editor.h"

#include "engine/core/type_registry.h"
#include "engine/input/input.h"

ENGINE_REGISTER_TYPE(InputController_Character_Editor);

using engine::Input;
using engine::KeyCode;

void InputController_Character_Editor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_inputSystem_Character", _inputSystem_Character);
}

void InputController_Character_Editor::UpdateInput() {
    auto* s = _inputSystem_Character.get();
    if (!s) return;
    s->cameraAxis.ChangeDeadzone(0.0f);
    s->cameraAxis.setAxisRaw({Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
    s->moveAxis.setAxisRaw({Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")});
    s->useModule.UpdateButton(Input::GetKey(KeyCode::F));
    s->swapModule.UpdateButton(Input::GetKeyDown(KeyCode::Q));
    s->dropModule.UpdateButton(Input::GetKeyDown(KeyCode::X));
    s->dropCupCake.UpdateButton(Input::GetKeyDown(KeyCode::C));
    s->pause.UpdateButton(Input::GetKeyDown(KeyCode::Escape));
    s->inventory.UpdateButton(Input::GetKeyDown(KeyCode::I));
    s->jump.UpdateButton(Input::GetKey(KeyCode::Space));
    s->interact.UpdateButton(Input::GetKey(KeyCode::E));
}
