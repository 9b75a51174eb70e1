/*
 * Copies the HUD's touch controls into an InputSystem_Character at each update, with no keyboard
 * or mouse. UpdateInput does nothing without that input system; the controls are resolved before
 * they are read, and a missing one reads as zero or not pressed.
 */
#include "actors/input/input_controller_character_mobile.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(InputController_Character_Mobile);

void InputController_Character_Mobile::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_inputSystem_Character", _inputSystem_Character);
    // This controller's data names the field differently from the desktop one, which uses
    // "_dropCupCake".
    controls.Serialize(a, "_dropCupCakeButton");
}

namespace {
bool Held(const engine::Ref<Mobile_Button>& b) {
    auto* c = b.get();
    return c && c->down();
}
bool Pressed(const engine::Ref<Mobile_Button>& b) {
    auto* c = b.get();
    return c && c->onDown();
}
}  // namespace

void InputController_Character_Mobile::UpdateInput() {
    auto* s = _inputSystem_Character.get();
    if (!s) return;
    controls.Resolve();
    s->moveAxis.setAxisRaw(controls.moveAxis());
    s->cameraAxis.ChangeDeadzone(0.0f);
    s->cameraAxis.setAxisRaw(controls.cameraAxis() * 0.25f);
    s->useModule.UpdateButton(Held(controls.useModuleButton));
    s->swapModule.UpdateButton(Held(controls.swapModuleButton));
    s->dropModule.UpdateButton(Held(controls.dropModuleButton));
    s->pause.UpdateButton(Pressed(controls.pauseModuleButton));
    s->inventory.UpdateButton(Pressed(controls.inventoryModuleButton));
    s->dropCupCake.UpdateButton(Pressed(controls.dropCupCakeButton));
}
