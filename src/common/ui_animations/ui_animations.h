#pragma once
// Small routines that animate one property of an interface element along an easing curve:
// fades, slides, scales, moves, colour blends and an endless noise wobble. Nothing changes until
// the returned routine is started (on a component, or on the routine runner). `speed` is full
// runs per second; the timer follows scaled time, so tweens stand still at time scale 0. A speed
// of 0 never ends (the tween holds its start until its host goes); a negative or non-finite speed
// jumps to the end at once and calls back.
#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "common/utility/extra_math.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"

namespace engine {
class Transform;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace Orvak::Common::Utility {

class UIAnimations {
  public:
    using Callback = std::function<void()>;
    using Curve = engine::AnimationCurve;

    // A group's opacity, Map(f, 0, 1, start, finish), unclamped.
    static engine::Routine Fade(engine::ui::CanvasGroup* canvas, Curve curve, float start, float finish,
                                float speed, Callback callback = {});
    // An image's alpha; its red, green and blue stay as they were when the routine started.
    static engine::Routine Fade(engine::ui::Image* image, Curve curve, float start, float finish, float speed,
                                Callback callback = {});
    // A 2D sprite's alpha, the same way: any component with a public glm::vec4 `color`.
    template <class T>
    static engine::Routine FadeColor(T* target, Curve curve, float start, float finish, float speed,
                                     Callback callback = {});
    // Opacity, anchored position (from start + distanceToMove back to start) and local scale.
    static engine::Routine MoveFadeScale(engine::ui::CanvasGroup* canvas, engine::ui::RectTransform* rect,
                                         Curve curve, float startAlpha, float endAlpha,
                                         glm::vec2 distanceToMove, glm::vec3 startScale, glm::vec3 endScale,
                                         float speed, Callback callback = {});
    static engine::Routine Scale(engine::Transform* target, Curve curve, glm::vec3 start, glm::vec3 finish,
                                 float speed, Callback callback = {});
    // Local position.
    static engine::Routine Move(engine::Transform* target, Curve curve, glm::vec3 start, glm::vec3 finish,
                                float speed, Callback callback = {});
    // Anchored position; ends (with the callback) as soon as the target is gone.
    static engine::Routine Move(engine::ui::RectTransform* target, Curve curve, glm::vec2 start,
                                glm::vec2 finish, float speed, Callback callback = {});
    static engine::Routine LerpColor(engine::ui::Image* image, Curve curve, glm::vec4 start, glm::vec4 finish,
                                     float speed, Callback callback = {});
    static engine::Routine LerpColor(engine::ui::Text* text, Curve curve, glm::vec4 start, glm::vec4 finish,
                                     float speed, Callback callback = {});
    // Wobbles the anchored position around where it was, until the target is gone or inactive.
    static engine::Routine PerlinMove(engine::ui::RectTransform* target, float scale, float speed,
                                      float randomSeed);

    // The timed loop shared by every tween. `apply` gets the curve's value and returns false
    // when its target is gone; the routine then ends, calling back only if callbackIfGone.
    static engine::Routine Timed(Curve curve, float speed, std::function<bool(float)> apply,
                                 Callback callback, bool callbackIfGone);
};

template <class T>
engine::Routine UIAnimations::FadeColor(T* target, Curve curve, float start, float finish, float speed,
                                        Callback callback) {
    engine::Ref<T> ref(target);
    if (!ref) co_return;
    glm::vec4 rgb = ref->color;
    // Built outside the co_await: temporaries with owners in an awaited expression are not safe
    // with every compiler.
    std::function<bool(float)> apply = [ref, rgb, start, finish](float f) {
        if (!ref) return false;
        ref->color = glm::vec4(rgb.x, rgb.y, rgb.z, ExtraMath::Map(f, 0.0f, 1.0f, start, finish));
        return true;
    };
    engine::Routine tween = Timed(std::move(curve), speed, std::move(apply), std::move(callback), false);
    co_await std::move(tween);
}

}  // namespace Orvak::Common::Utility
