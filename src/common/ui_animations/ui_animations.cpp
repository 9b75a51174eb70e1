/*
 * A tween wraps its target in a Ref, packs the property write into a function of one eased value
 * and hands that to Timed, which advances the clock, evaluates the curve and waits between frames.
 * The write reports false once the target is gone, which ends the loop. Position, scale and colour
 * blends clamp the eased value to 0..1, while fades let an overshooting curve through. PerlinMove
 * stands apart: it runs its own loop with no curve, end time or callback.
 */
#include "common/ui_animations/ui_animations.h"

#include "common/utility/extra_math.h"
#include "engine/math/mathf.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Orvak::Common::Utility {

using engine::Ref;
using engine::Routine;

Routine UIAnimations::Timed(Curve curve, float speed, std::function<bool(float)> apply, Callback callback,
                            bool callbackIfGone) {
    // A speed of 0 holds the start value until the host goes; a negative or non-finite one would
    // write values past the curve (or NaN), so it jumps to the end instead.
    if (speed < 0.0f || !std::isfinite(speed)) {
        engine::Log::Warning("UIAnimations: a tween of speed {} cannot run; it jumps to its end", speed);
        float f = curve.Evaluate(1.0f);
        // The end value is still written once, with 1 in place of a non-finite curve result. If
        // the target is gone, the callback runs only when callbackIfGone is set.
        if (!apply(std::isfinite(f) ? f : 1.0f) && !callbackIfGone) co_return;
        if (callback) callback();
        co_return;
    }
    float timer = 0.0f;
    for (;;) {
        // Time is added before the first write, so the first frame is already one step in. At
        // speed 2 and 0.25 s frames the timer reads 0.5, then 1.0, and the tween makes two writes.
        timer += engine::Time::deltaTime() * speed;
        float f = curve.Evaluate(timer);
        // A NaN or infinity from the curve must not reach the target: past the end it becomes the
        // curve's end value, before that 0.
        if (!std::isfinite(f)) f = timer >= 1.0f ? curve.Evaluate(1.0f) : 0.0f;
        if (!apply(f)) {
            if (callbackIfGone && callback) callback();
            co_return;
        }
        // Waiting before the end test leaves the last value in place for a frame before the
        // callback runs.
        co_await engine::WaitNextFrame{};
        if (timer >= 1.0f) break;
    }
    // An empty std::function throws when called, and the callback is optional, hence the test.
    if (callback) callback();
}

Routine UIAnimations::Fade(engine::ui::CanvasGroup* canvas, Curve curve, float start, float finish,
                           float speed, Callback callback) {
    Ref<engine::ui::CanvasGroup> ref(canvas);
    return Timed(
        std::move(curve), speed,
        [ref, start, finish](float f) {
            if (!ref) return false;
            // With start 1 and finish 0, an eased 0.25 gives an alpha of 0.75.
            ref->alpha = ExtraMath::Map(f, 0.0f, 1.0f, start, finish);
            return true;
        },
        std::move(callback), false);
}

Routine UIAnimations::Fade(engine::ui::Image* image, Curve curve, float start, float finish, float speed,
                           Callback callback) {
    return FadeColor(image, std::move(curve), start, finish, speed, std::move(callback));
}

Routine UIAnimations::MoveFadeScale(engine::ui::CanvasGroup* canvas, engine::ui::RectTransform* rect,
                                    Curve curve, float startAlpha, float endAlpha, glm::vec2 distanceToMove,
                                    glm::vec3 startScale, glm::vec3 endScale, float speed,
                                    Callback callback) {
    Ref<engine::ui::CanvasGroup> group(canvas);
    Ref<engine::ui::RectTransform> rt(rect);
    // Without a rect there is no position to start from, so the routine ends here and the callback
    // does not run. A missing group only skips the opacity.
    if (!rt) co_return;
    glm::vec2 start = rt->anchoredPosition;
    std::function<bool(float)> apply = [=](float f) {
        if (!rt) return false;
        if (group) group->alpha = ExtraMath::Map(f, 0.0f, 1.0f, startAlpha, endAlpha);
        // Position and scale use the clamped value; the alpha above takes the raw one.
        float c = std::clamp(f, 0.0f, 1.0f);
        // The element slides home. With start x 100 and a distance of -40 it begins at 60, is at
        // 80 halfway and ends at 100.
        rt->anchoredPosition = (start + distanceToMove) + (start - (start + distanceToMove)) * c;
        if (auto* t = rt->transform()) t->setLocalScale(startScale + (endScale - startScale) * c);
        return true;
    };
    // The tween is a named local for the same reason as in FadeColor: no owning temporaries inside
    // the awaited expression.
    Routine tween = Timed(std::move(curve), speed, std::move(apply), std::move(callback), false);
    co_await std::move(tween);
}

Routine UIAnimations::Scale(engine::Transform* target, Curve curve, glm::vec3 start, glm::vec3 finish,
                            float speed, Callback callback) {
    Ref<engine::Transform> ref(target);
    return Timed(
        std::move(curve), speed,
        [=](float f) {
            if (!ref) return false;
            // A curve that overshoots to 1.2 still gives exactly the finish scale.
            ref->setLocalScale(start + (finish - start) * std::clamp(f, 0.0f, 1.0f));
            return true;
        },
        std::move(callback), false);
}

Routine UIAnimations::Move(engine::Transform* target, Curve curve, glm::vec3 start, glm::vec3 finish,
                           float speed, Callback callback) {
    Ref<engine::Transform> ref(target);
    return Timed(
        std::move(curve), speed,
        [=](float f) {
            if (!ref) return false;
            ref->setLocalPosition(start + (finish - start) * std::clamp(f, 0.0f, 1.0f));
            return true;
        },
        std::move(callback), false);
}

// Unlike the other tweens this one passes true for callbackIfGone, so a caller that continues from
// the callback is not left waiting when the target is destroyed.
Routine UIAnimations::Move(engine::ui::RectTransform* target, Curve curve, glm::vec2 start, glm::vec2 finish,
                           float speed, Callback callback) {
    Ref<engine::ui::RectTransform> ref(target);
    return Timed(
        std::move(curve), speed,
        [=](float f) {
            if (!ref) return false;
            ref->anchoredPosition = start + (finish - start) * std::clamp(f, 0.0f, 1.0f);
            return true;
        },
        std::move(callback), true);
}

Routine UIAnimations::LerpColor(engine::ui::Image* image, Curve curve, glm::vec4 start, glm::vec4 finish,
                                float speed, Callback callback) {
    Ref<engine::ui::Image> ref(image);
    return Timed(
        std::move(curve), speed,
        [=](float f) {
            if (!ref) return false;
            // All four channels blend by the same factor, alpha included, whereas the image Fade
            // changes alpha alone.
            ref->color = start + (finish - start) * std::clamp(f, 0.0f, 1.0f);
            return true;
        },
        std::move(callback), false);
}

Routine UIAnimations::LerpColor(engine::ui::Text* text, Curve curve, glm::vec4 start, glm::vec4 finish,
                                float speed, Callback callback) {
    Ref<engine::ui::Text> ref(text);
    return Timed(
        std::move(curve), speed,
        [=](float f) {
            if (!ref) return false;
            ref->color = start + (finish - start) * std::clamp(f, 0.0f, 1.0f);
            return true;
        },
        std::move(callback), false);
}

Routine UIAnimations::PerlinMove(engine::ui::RectTransform* target, float scale, float speed,
                                 float randomSeed) {
    Ref<engine::ui::RectTransform> ref(target);
    if (!ref) co_return;
    glm::vec2 start = ref->anchoredPosition;
    // Shifts the noise samples used for y away from those used for x; with equal samples the
    // element would only move along a diagonal.
    auto offset = static_cast<float>(engine::Random::Range(0, 100000));
    for (;;) {
        // Checked again after each wait, since the target can go or be switched off between
        // frames. The element stays where the last step put it.
        if (!ref || !ref->gameObject() || !ref->gameObject()->activeInHierarchy()) co_return;
        float t = engine::Time::time();
        float a = (t + randomSeed) * speed;
        float c = (t + randomSeed + offset) * speed;
        // Recentres noise from 0..1 to -1..1, so that the wobble goes both ways: 0.75 becomes 0.5,
        // which at scale 10 is 5 units.
        float x = ExtraMath::Map(engine::Mathf::PerlinNoise(a, a), 0.0f, 1.0f, -1.0f, 1.0f);
        float y = ExtraMath::Map(engine::Mathf::PerlinNoise(c, c), 0.0f, 1.0f, -1.0f, 1.0f);
        // Measured from the stored start, not the current position, so the offsets do not add up
        // into a drift.
        ref->anchoredPosition = start + glm::vec2(x, y) * scale;
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace Orvak::Common::Utility
