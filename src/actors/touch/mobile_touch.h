#pragma once
// "Did the player touch the screen this frame": a touch in its first frame (the mouse's left
// button is finger 0) or Space going down. Skips and advances the logos, press start and credits.
class Mobile_Touch {
  public:
    static bool HasTouched();
};
