/*
 * Checks Space first, then scans the current touches, and keeps no state of its own between calls.
 */
#include "actors/touch/mobile_touch.h"

#include "engine/input/input.h"

bool Mobile_Touch::HasTouched() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) return true;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (engine::Input::GetTouch(i).phase == engine::TouchPhase::Began) return true;
    return false;
}
