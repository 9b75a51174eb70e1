#pragma once
// The two full-screen overlays: black for fades to and from black, white for flashes. A fade is
// one call; callers wait while `fading` (or `whiteFading`) is true. Two endless routines move the
// alphas a frame at a time in scaled time; only the delay of CustomFadeBlack is real time.
// Until the HUD's fader draws them, a plain overlay canvas on top of everything does.
#include "engine/core/routine.h"

class CameraFading {
  public:
    // Seconds of a full fade to or from black.
    static constexpr float kBlackFadeTime = 1.5f;

    static inline float currentFadeAlpha = 0.0f;
    static inline bool fading = false;
    static inline float currentWhiteFadeAlpha = 0.0f;
    static inline bool whiteFading = false;

    static void FadeToBlack();
    static void FadeFromBlack();
    // `time`: seconds for a full 0-to-1 change (0 jumps); `delay`: real seconds before it starts.
    static void CustomFadeBlack(float current, float end, float time, float delay);
    static void FadeToWhite();
    static void FadeFromWhite();
    static void TurnOffWhite();

    // Start-up hook, after the first scene: starts both routines and the overlay.
    static void Initialize();
    // The stand-in overlay; the HUD's fader switches it off when it draws the fades itself.
    static void SetOverlayEnabled(bool enabled);

    static float targetFadeAlpha() { return _targetFadeAlpha; }
    static float targetWhiteFadeAlpha() { return _targetWhiteFadeAlpha; }
    static void Reset();

  private:
    static engine::Routine BlackRoutine();
    static engine::Routine WhiteRoutine();
    static void Step(float& current, float target, float time, bool& flag);
    static void CreateOverlay();

    static inline float _targetFadeAlpha = 0.0f;
    static inline float _targetFadeTime = 0.0f;
    static inline float _delay = 0.0f;
    static inline float _targetWhiteFadeAlpha = 0.0f;
    static inline float _targetWhiteFadeTime = 0.0f;
    static inline bool _overlayEnabled = true;
    static inline engine::Coroutine _blackRoutine;
    static inline engine::Coroutine _whiteRoutine;
};
