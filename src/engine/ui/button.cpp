/*
 * Pointer clicks and clicks from code both go through Press, which alone checks that the button
 * may react before onClick runs.
 */
#include "engine/ui/button.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Button);

void Button::Serialize(Archive& a) {
    Super::Serialize(a);
    a("onClick", onClick.persistentCalls);
}

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
