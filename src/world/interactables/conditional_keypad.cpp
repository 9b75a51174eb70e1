/*
 * Sets a flag when DoorCodes announces the unlocking of the keypad's door and group, and answers
 * from that flag alone. Listening begins in Start, so an earlier announcement is not noticed.
 */
#include "world/interactables/conditional_keypad.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_keypad.h"

ENGINE_REGISTER_TYPE(Conditional_Keypad);

void Conditional_Keypad::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_keypad", _keypad);
    a("_groupIndex", _groupIndex);
}

void Conditional_Keypad::Start() {
    DoorCodes::doorUnlockedEvent().AddListener(this, &Conditional_Keypad::Unlock);
}

bool Conditional_Keypad::CheckConditionalFunction(Actor*) {
    return _unlocked;
}

void Conditional_Keypad::Unlock(std::shared_ptr<const DoorCode> code, int groupIndex) {
    auto* keypad = _keypad.get();
    if (!keypad) {
        engine::Log::Error("Conditional_Keypad \"{}\": its keypad is missing", gameObject()->name());
        return;
    }
    if (groupIndex != _groupIndex || !code) return;
    // The door number is read from the keypad at each event, and the announced code must be the
    // very object the registry holds for that door.
    const int door = keypad->doorNumber();
    const auto& codes = DoorCodes::doorCodes();
    if (door >= 0 && door < static_cast<int>(codes.size()) && codes[static_cast<size_t>(door)] == code)
        _unlocked = true;
}
