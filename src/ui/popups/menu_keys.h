#pragma once
// The keyboard's way through dialogs and menus: one press of Escape backs out of one thing. The
// dialog on top takes it first, then the menu host, then the screen under it; whoever acts takes
// the press, so nobody behind acts on the same press.
class MenuKeys {
  public:
    // True once per frame in which Escape went down, for the first caller only.
    static bool TakeEscape();
    // True when Escape went down this frame and nobody took it yet.
    static bool EscapePending();
    // Enter went down this frame.
    static bool EnterPressed();
    static void Reset();
};
