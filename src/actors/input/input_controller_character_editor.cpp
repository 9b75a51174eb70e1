/*
 * Merges keyboard and mouse with the HUD's touch controls into one InputSystem_Character at each
 * update. UpdateInput resolves the touch references first, then writes both axes and feeds each
 * button one boolean. Where a button has both a touch control and a key, they are joined by OR, so
 * either works alone.
 */
#include "actors/input/input_controller_character_editor.h"

#include "engine/core/type_registry.h"
#include "engine/input/input.h"

ENGINE_REGISTER_TYPE(InputController_Character_Editor);

using engine::Input;
using engine::KeyCode;

void InputController_Character_Editor::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_inputSystem_Character", _inputSystem_Character);
    controls.Serialize(a, "_dropCupCake");
}

namespace {
template <class F>
bool Button(const engine::Ref<Mobile_Button>& b, F flag) {
    auto* c = b.get();
    // The flag is a member-function pointer, so each caller picks which button state it wants; a
    // missing button reads as false.
    return c && (c->*flag)();
}
}  // namespace

void InputController_Character_Editor::UpdateInput() {
    auto* s = _inputSystem_Character.get();
    if (!s) return;
    s->cameraAxis.ChangeDeadzone(0.0f);
    controls.Resolve();
    const auto& c = controls;
    s->cameraAxis.setAxisRaw({Input::GetAxisRaw("Mouse X"), Input::GetAxisRaw("Mouse Y")});
    // The two sources are summed before the setter: a key at 1 plus a thumbstick at 0.5 passes on
    // 1.5.
    s->moveAxis.setAxisRaw(glm::vec2{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")} +
                           c.moveAxis());
    // Use passes the held state on every frame, while swap passes the frame of the press, so
    // holding Q gives a single true.
    s->useModule.UpdateButton(Button(c.useModuleButton, &MobileControl::down) || Input::GetKey(KeyCode::F));
    s->swapModule.UpdateButton(Button(c.swapModuleButton, &MobileControl::onDown) ||
                               Input::GetKeyDown(KeyCode::Q));
    s->dropModule.UpdateButton(Button(c.dropModuleButton, &MobileControl::onDown) ||
                               Input::GetKeyDown(KeyCode::X));
    s->dropCupCake.UpdateButton(Button(c.dropCupCakeButton, &MobileControl::onUp) ||
                                Input::GetKeyDown(KeyCode::C));
    s->pause.UpdateButton(Button(c.pauseModuleButton, &MobileControl::onDown) ||
                          Input::GetKeyDown(KeyCode::Escape));
    s->inventory.UpdateButton(Button(c.inventoryModuleButton, &MobileControl::onDown) ||
                              Input::GetKeyDown(KeyCode::I));
    s->jump.UpdateButton(Input::GetKey(KeyCode::Space));
    s->interact.UpdateButton(Input::GetKey(KeyCode::E));
}
