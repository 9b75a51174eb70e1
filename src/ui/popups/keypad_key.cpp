/*
 * Connects the button's click to Press, which raises the key event with _key; the click handler
 * does nothing once the key object is gone.
 */
#include "ui/popups/keypad_key.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Keypad_Key);

void Keypad_Key::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_key", _key);
    a("_button", _button);
}

void Keypad_Key::Init() {
    auto* button = _button.get();
    // A non-zero listener id marks the key as bound, so calling Init again adds no second handler.
    if (!button || _clickListener) return;
    engine::Ref<Keypad_Key> self(this);
    _clickListener = button->onClick.AddListener([self] {
        if (auto* k = self.get()) k->Press();
    });
}

void Keypad_Key::Press() {
    keyPressedEvent.Invoke(_key);
}
