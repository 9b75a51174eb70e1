#pragma once
// The frame-rate target of the game.
class FramerateControl {
  public:
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
};
