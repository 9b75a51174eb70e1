/*
 * Runs two independent screen fades, black and white, from static state that callers set and
 * per-frame coroutines advance. The fade functions only store a start alpha, a target and a time;
 * Step then moves the alpha and clears the flag once the target is reached. The overlay reads the
 * alphas in LateUpdate and draws them as full-screen images. Initialize is hooked to run after the
 * first scene, and without its routines a requested fade does not move.
 */
#include "common/spine/camera_fading.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/utility/coroutine_runner.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace {

const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "CameraFading",
                                          &CameraFading::Initialize);
const engine::StaticResetRegistrar g_reset("CameraFading", &CameraFading::Reset);

// Keeps NaN and infinity out of the fade state; finite values pass unchanged, even outside 0 to 1.
float Sane(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

// Draws the fade alphas over every canvas until the HUD's fader takes over.
class CameraFadingOverlay : public engine::Behaviour {
    ENGINE_TYPE(CameraFadingOverlay, engine::Behaviour)
  public:
    engine::Ref<engine::ui::Image> black;
    engine::Ref<engine::ui::Image> white;
    bool show = true;

    void LateUpdate() override {
        Apply(black.get(), CameraFading::currentFadeAlpha, glm::vec4(0, 0, 0, 1));
        Apply(white.get(), CameraFading::currentWhiteFadeAlpha, glm::vec4(1));
    }

  private:
    void Apply(engine::ui::Image* img, float alpha, glm::vec4 c) {
        if (!img) return;
        c.w = std::clamp(alpha, 0.0f, 1.0f);
        img->color = c;
        // An image at alpha 0 is switched off instead of drawn transparent; hiding the overlay
        // leaves the alphas themselves running.
        img->setEnabled(show && c.w > 0.0f);
    }
};
ENGINE_REGISTER_TYPE(CameraFadingOverlay);

namespace {
engine::Ref<CameraFadingOverlay> g_overlay;
}

void CameraFading::FadeToBlack() {
    currentFadeAlpha = 0.0f;
    _targetFadeAlpha = 1.0f;
    _targetFadeTime = kBlackFadeTime;
    fading = true;
}

void CameraFading::FadeFromBlack() {
    currentFadeAlpha = 1.0f;
    _targetFadeAlpha = 0.0f;
    _targetFadeTime = kBlackFadeTime;
    fading = true;
}

void CameraFading::CustomFadeBlack(float current, float end, float time, float delay) {
    currentFadeAlpha = Sane(current, 0.0f);
    _targetFadeAlpha = Sane(end, 0.0f);
    _targetFadeTime = Sane(time, 0.0f);
    _delay = Sane(delay, 0.0f);
    fading = true;
}

void CameraFading::FadeToWhite() {
    currentWhiteFadeAlpha = 0.0f;
    _targetWhiteFadeAlpha = 1.0f;
    _targetWhiteFadeTime = 0.25f;
    whiteFading = true;
}

void CameraFading::FadeFromWhite() {
    currentWhiteFadeAlpha = 1.0f;
    _targetWhiteFadeAlpha = 0.0f;
    _targetWhiteFadeTime = 1.5f;
    whiteFading = true;
}

void CameraFading::TurnOffWhite() {
    // Setting both to zero makes this immediate; whiteFading clears at the next step, when current
    // already equals the target.
    currentWhiteFadeAlpha = 0.0f;
    _targetWhiteFadeAlpha = 0.0f;
}

void CameraFading::Step(float& current, float target, float time, bool& flag) {
    // A time of 0 (or less) jumps to the target, also while the time scale is 0.
    float maxDelta = time > 0.0f ? engine::Time::deltaTime() / time : std::numeric_limits<float>::infinity();
    current = engine::Mathf::MoveTowards(current, target, maxDelta);
    flag = !engine::Mathf::Approximately(current, target);
}

engine::Routine CameraFading::BlackRoutine() {
    for (;;) {
        // The delay is waited out in real time, before the first step moves the alpha, then zeroed
        // so it applies once.
        if (_delay > 0.0f) {
            co_await engine::WaitForSecondsRealtime{_delay};
            _delay = 0.0f;
        }
        Step(currentFadeAlpha, _targetFadeAlpha, _targetFadeTime, fading);
        co_await engine::WaitNextFrame{};
    }
}

engine::Routine CameraFading::WhiteRoutine() {
    for (;;) {
        Step(currentWhiteFadeAlpha, _targetWhiteFadeAlpha, _targetWhiteFadeTime, whiteFading);
        co_await engine::WaitNextFrame{};
    }
}

void CameraFading::CreateOverlay() {
    if (g_overlay || !engine::Engine::HasCurrent()) return;
    auto* scene = engine::Engine::Current().scenes().persistentScene();
    auto* root = engine::GameObject::Create("CameraFading", scene);
    auto* canvas = root->AddComponent<engine::ui::Canvas>();
    canvas->sortingOrder = engine::ui::CanvasOrder::Fade;
    auto* overlay = root->AddComponent<CameraFadingOverlay>();
    // SetOverlayEnabled may have been called before the overlay existed, so the stored flag is
    // applied here.
    overlay->show = _overlayEnabled;
    auto make = [&](const char* name) {
        auto* go = engine::GameObject::Create(name, scene);
        go->transform()->SetParent(root->transform(), false);
        go->AddComponent<engine::ui::RectTransform>()->SetStretch();
        auto* img = go->AddComponent<engine::ui::Image>();
        img->raycastTarget = false;
        img->setEnabled(false);
        return img;
    };
    overlay->black = make("Black");
    overlay->white = make("White");
    g_overlay = overlay;
}

void CameraFading::Initialize() {
    CreateOverlay();
    // A second routine would step the same alpha twice a frame and halve the fade time, so each
    // starts only when its handle is not running.
    if (!_blackRoutine.running())
        _blackRoutine = Orvak::Common::Utility::CoroutineRunner::RunCoroutine(BlackRoutine());
    if (!_whiteRoutine.running())
        _whiteRoutine = Orvak::Common::Utility::CoroutineRunner::RunCoroutine(WhiteRoutine());
}

void CameraFading::SetOverlayEnabled(bool enabled) {
    _overlayEnabled = enabled;
    if (auto* o = g_overlay.get()) o->show = enabled;
}

void CameraFading::Reset() {
    currentFadeAlpha = 0.0f;
    fading = false;
    currentWhiteFadeAlpha = 0.0f;
    whiteFading = false;
    _targetFadeAlpha = _targetFadeTime = _delay = 0.0f;
    _targetWhiteFadeAlpha = _targetWhiteFadeTime = 0.0f;
    _overlayEnabled = true;
    // Dropping the handles and the overlay reference lets a later Initialize build and start
    // everything again.
    _blackRoutine = {};
    _whiteRoutine = {};
    g_overlay = nullptr;
}
