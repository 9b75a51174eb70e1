#pragma once
// One keypad code of a run: the letter that names it on keypads and hints, and its four digits.
// Listeners compare codes by identity: the registry hands out the very objects it holds.
#include <memory>
#include <string>

#include "common/utility/secure_event.h"

struct DoorCode {
    std::string idLetter;
    std::string code;
};

// (code, group index) of a keypad door group just unlocked.
class DoorCodeEvent : public Orvak::Common::Utility::SecureEvent<std::shared_ptr<const DoorCode>, int> {};
