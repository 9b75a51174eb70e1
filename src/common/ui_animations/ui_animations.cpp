#include "common/ui_animations/ui_animations.h"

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

float UIAnimations::Map(float x, float inMin, float inMax, float outMin, float outMax) {
    if (inMax == inMin) return outMin;
    return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

namespace {

const int kPerm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

float PerlinFade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}
int P(int i) {
    return kPerm[i & 255];
}

}  // namespace

float UIAnimations::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = std::floor(x), fy = std::floor(y);
    int xi = static_cast<int>(static_cast<int64_t>(fx) & 255),
        yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    float xf = x - fx, yf = y - fy;
    float u = PerlinFade(xf), v = PerlinFade(yf);
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Grad(aa, xf, yf) + u * (Grad(ba, xf - 1, yf) - Grad(aa, xf, yf));
    float x2 = Grad(ab, xf, yf - 1) + u * (Grad(bb, xf - 1, yf - 1) - Grad(ab, xf, yf - 1));
    float n = x1 + v * (x2 - x1);  // about [-1, 1]
    return std::clamp(n * 0.5f + 0.5f, 0.0f, 1.0f);
}

Routine UIAnimations::Timed(Curve curve, float speed, std::function<bool(float)> apply, Callback callback,
                            bool callbackIfGone) {
    if (!(speed > 0.0f) || !std::isfinite(speed)) {
        engine::Log::Warning("UIAnimations: a tween of speed {} would never end; it jumps to its end", speed);
        float f = curve.Evaluate(1.0f);
        if (!apply(std::isfinite(f) ? f : 1.0f) && !callbackIfGone) co_return;
        if (callback) callback();
        co_return;
    }
    float timer = 0.0f;
    for (;;) {
        timer += engine::Time::deltaTime() * speed;
        float f = curve.Evaluate(timer);
        if (!std::isfinite(f)) f = timer >= 1.0f ? curve.Evaluate(1.0f) : 0.0f;
        if (!apply(f)) {
            if (callbackIfGone && callback) callback();
            co_return;
        }
        co_await engine::WaitNextFrame{};
        if (timer >= 1.0f) break;
    }
    if (callback) callback();
}

Routine UIAnimations::Fade(engine::ui::CanvasGroup* canvas, Curve curve, float start, float finish,
                           float speed, Callback callback) {
    Ref<engine::ui::CanvasGroup> ref(canvas);
    return Timed(
        std::move(curve), speed,
        [ref, start, finish](float f) {
            if (!ref) return false;
            ref->alpha = Map(f, 0.0f, 1.0f, start, finish);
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
    if (!rt) co_return;
    glm::vec2 start = rt->anchoredPosition;
    std::function<bool(float)> apply = [=](float f) {
        if (!rt) return false;
        if (group) group->alpha = Map(f, 0.0f, 1.0f, startAlpha, endAlpha);
        float c = std::clamp(f, 0.0f, 1.0f);
        rt->anchoredPosition = (start + distanceToMove) + (start - (start + distanceToMove)) * c;
        if (auto* t = rt->transform()) t->setLocalScale(startScale + (endScale - startScale) * c);
        return true;
    };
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
    auto offset = static_cast<float>(engine::Random::Range(0, 100000));
    for (;;) {
        if (!ref || !ref->gameObject() || !ref->gameObject()->activeInHierarchy()) co_return;
        float t = engine::Time::time();
        float a = (t + randomSeed) * speed;
        float c = (t + randomSeed + offset) * speed;
        float x = Map(PerlinNoise(a, a), 0.0f, 1.0f, -1.0f, 1.0f);
        float y = Map(PerlinNoise(c, c), 0.0f, 1.0f, -1.0f, 1.0f);
        ref->anchoredPosition = start + glm::vec2(x, y) * scale;
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace Orvak::Common::Utility
