/*
 * Switches the cursor between locked-and-hidden and free-and-visible. HideCursor runs from a
 * start-up hook, ShowCursor undoes it, and CursorRoutine flips the state by key for as long as it
 * is being run.
 */
#include "actors/input/cursor_control.h"

#include "common/spine/application_config_data.h"
#include "engine/core/startup_hooks.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "CursorControl",
                                          &CursorControl::HideCursor);
}

void CursorControl::HideCursor() {
    auto* config = ApplicationConfigData::instance();
    // A missing configuration counts as no wish to lock, and the cursor is left as it is.
    if (!config || !config->lockCursor) return;
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    engine::Cursor::setVisible(false);
}

void CursorControl::ShowCursor() {
    engine::Cursor::setLockState(engine::CursorLockMode::None);
    engine::Cursor::setVisible(true);
}

engine::Routine CursorControl::CursorRoutine() {
    for (;;) {
        if (engine::Input::GetKeyDown(engine::KeyCode::F12)) {
            bool locked = engine::Cursor::lockState() == engine::CursorLockMode::Locked;
            engine::Cursor::setLockState(locked ? engine::CursorLockMode::None
                                                : engine::CursorLockMode::Locked);
            // The variable holds the state before the flip: if it was locked, the mode is now None
            // and the cursor becomes visible.
            engine::Cursor::setVisible(locked);
        }
        co_await engine::WaitNextFrame{};
    }
}
