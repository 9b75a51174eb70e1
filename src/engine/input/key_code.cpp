/*
 * Translates between key codes and the names people type in code or scripts. Both directions use
 * one table, built on first use, in which the first name of an entry is the one given back and the
 * others are only accepted as input. Names are compared in a reduced form without case or
 * separators, and a small second map is tried when the table has no match.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <map>
#include <utility>
#include <vector>

namespace engine {
namespace {

// "Left Shift", "left_shift" and "LEFT-SHIFT" all become "leftshift". A lone "-" becomes empty and
// can match nothing, which is why the minus key is listed only by its word. The cast to unsigned
// char is needed because tolower is undefined for negative values.
std::string Normalise(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '_' && c != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Canonical name first, then aliases.
const std::vector<std::pair<KeyCode, std::vector<const char*>>>& Table() {
    static const std::vector<std::pair<KeyCode, std::vector<const char*>>> table = [] {
        // The order within an entry matters: KeyCodeName returns the first string, so swapping
        // "return" and "enter" would change what is shown or saved.
        std::vector<std::pair<KeyCode, std::vector<const char*>>> t = {
            {KeyCode::Backspace, {"backspace"}},
            {KeyCode::Tab, {"tab"}},
            {KeyCode::Return, {"return", "enter"}},
            {KeyCode::Escape, {"escape", "esc"}},
            {KeyCode::Space, {"space"}},
            {KeyCode::Quote, {"'", "quote"}},
            {KeyCode::Comma, {",", "comma"}},
            {KeyCode::Minus, {"minus"}},
            {KeyCode::Period, {".", "period"}},
            {KeyCode::Slash, {"/", "slash"}},
            {KeyCode::Semicolon, {";", "semicolon"}},
            {KeyCode::Equals, {"=", "equals"}},
            {KeyCode::LeftBracket, {"[", "left bracket"}},
            {KeyCode::Backslash, {"\\", "backslash"}},
            {KeyCode::RightBracket, {"]", "right bracket"}},
            {KeyCode::BackQuote, {"`", "back quote"}},
            {KeyCode::Delete, {"delete"}},
            {KeyCode::UpArrow, {"up", "up arrow"}},
            {KeyCode::DownArrow, {"down", "down arrow"}},
            {KeyCode::RightArrow, {"right", "right arrow"}},
            {KeyCode::LeftArrow, {"left", "left arrow"}},
            {KeyCode::Insert, {"insert"}},
            {KeyCode::Home, {"home"}},
            {KeyCode::End, {"end"}},
            {KeyCode::PageUp, {"page up"}},
            {KeyCode::PageDown, {"page down"}},
            {KeyCode::RightShift, {"right shift"}},
            {KeyCode::LeftShift, {"left shift", "shift"}},
            {KeyCode::RightControl, {"right ctrl", "right control"}},
            {KeyCode::LeftControl, {"left ctrl", "left control", "ctrl"}},
            {KeyCode::RightAlt, {"right alt"}},
            {KeyCode::LeftAlt, {"left alt", "alt"}},
            {KeyCode::Mouse0, {"mouse 0"}},
            {KeyCode::Mouse1, {"mouse 1"}},
            {KeyCode::Mouse2, {"mouse 2"}},
        };
        static const char* digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* alphas[] = {"alpha0", "alpha1", "alpha2", "alpha3", "alpha4",
                                       "alpha5", "alpha6", "alpha7", "alpha8", "alpha9"};
        // These loops rely on the enumerators being consecutive. For i = 3 the code is Alpha0 + 3,
        // with the names "3" and "alpha3"; a gap in the enum would shift the names after it onto
        // wrong keys.
        for (int i = 0; i < 10; ++i)
            t.push_back(
                {static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), {digits[i], alphas[i]}});
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        // The same rule holds from A on: i = 25 pairs A + 25 with "z".
        for (int i = 0; i < 26; ++i)
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), {letters[i]}});
        static const char* fkeys[] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                      "f7", "f8", "f9", "f10", "f11", "f12"};
        // The index starts at zero while the key names start at one, so i = 9 gives F1 + 9 and
        // "f10".
        for (int i = 0; i < 12; ++i)
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), {fkeys[i]}});
        return t;
    }();
    return table;
}

// Enumerator-style spellings that differ from the normalised canonical names.
const std::map<std::string, KeyCode>& ExtraNames() {
    // Keys must be written in the reduced form already, since they are compared with a normalised
    // name: "Keypad Enter" arrives as "keypadenter" and gives Return.
    static const std::map<std::string, KeyCode> m = {
        {"leftcontrol", KeyCode::LeftControl}, {"rightcontrol", KeyCode::RightControl},
        {"uparrow", KeyCode::UpArrow},         {"downarrow", KeyCode::DownArrow},
        {"leftarrow", KeyCode::LeftArrow},     {"rightarrow", KeyCode::RightArrow},
        {"keypadenter", KeyCode::Return},
    };
    return m;
}

}  // namespace

// Tries the table in order and takes the first match, so an alias added to two entries would go to
// the earlier one. Aliases are normalised again on each call, so code that asks often can keep the
// KeyCode instead.
KeyCode KeyCodeFromName(std::string_view name) {
    std::string n = Normalise(name);
    // Also catches names made up of separators alone.
    if (n.empty()) return KeyCode::None;
    for (auto& [code, names] : Table())
        for (const char* alias : names)
            if (Normalise(alias) == n) return code;
    if (auto it = ExtraNames().find(n); it != ExtraNames().end()) return it->second;
    return KeyCode::None;
}

// The result can be read back: "left ctrl" given to KeyCodeFromName yields LeftControl again. A
// code without an entry gives "none", which reads back as None.
std::string KeyCodeName(KeyCode key) {
    for (auto& [code, names] : Table())
        if (code == key) return names.front();
    return "none";
}

}  // namespace engine
