#pragma once
// Which of the (up to three) doors a keypad code opens are unlocked, one flag per door group.
#include <array>

struct KeypadUnlockData {
    std::array<bool, 3> doorGroup{false, false, false};
};
