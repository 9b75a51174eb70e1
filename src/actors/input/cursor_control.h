#pragma once
// Locks and hides the desktop cursor when the application configuration asks for it.
#include "engine/core/routine.h"

class CursorControl {
  public:
    // Start-up hook, after the first scene has loaded.
    static void HideCursor();
    // Free and visible: the menus are worked with the pointer.
    static void ShowCursor();
    // Every frame: F12 toggles between locked-and-hidden and free-and-visible.
    static engine::Routine CursorRoutine();
};
