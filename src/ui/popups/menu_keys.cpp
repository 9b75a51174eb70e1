/*
 * Remembers the frame in which Escape was taken, so the claim lapses by itself on the next frame;
 * Enter has no claim, and several callers can see one press.
 */
#include "ui/popups/menu_keys.h"

#include <cstdint>

#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace {
const engine::StaticResetRegistrar g_reset("MenuKeys", &MenuKeys::Reset);
// -1 means no press has been taken.
int64_t g_takenFrame = -1;
}  // namespace

bool MenuKeys::EscapePending() {
    return engine::Input::GetKeyDown(engine::KeyCode::Escape) && g_takenFrame != engine::Time::frameCount();
}

bool MenuKeys::TakeEscape() {
    if (!EscapePending()) return false;
    g_takenFrame = engine::Time::frameCount();
    return true;
}

bool MenuKeys::EnterPressed() {
    return engine::Input::GetKeyDown(engine::KeyCode::Return);
}

void MenuKeys::Reset() {
    g_takenFrame = -1;
}
