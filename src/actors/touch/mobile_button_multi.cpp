/*
 * Passes a press on to its member controls after handling its own, and resets them when it is
 * lifted.
 */
#include "actors/touch/mobile_button_multi.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Mobile_ButtonMulti);

void Mobile_ButtonMulti::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_multihitButtons", _multihitButtons);
}

void Mobile_ButtonMulti::OnDown() {
    MobileControl::OnDown();
    for (auto& ref : _multihitButtons) {
        auto* c = ref.get();
        // Empty slots are skipped, and so is this button, which would otherwise be reset during
        // its own press.
        if (!c || c == this) continue;
        c->ResetInput();
        c->ForceOnDown(_currentTouchIndex);
    }
}

void Mobile_ButtonMulti::OnUp() {
    MobileControl::OnUp();
    for (auto& ref : _multihitButtons)
        if (auto* c = ref.get(); c && c != this) c->ResetInput();
}
