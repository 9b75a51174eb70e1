/*
 * ComputeScale turns a screen size into pixels per canvas unit without changing any state.
 * Unusable settings or sizes fall back to 1, so the result stays usable as a factor.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(CanvasScaler);

void CanvasScaler::Serialize(Archive& a) {
    Super::Serialize(a);
    a("uiScaleMode", uiScaleMode);
    a("referenceResolution", referenceResolution);
    a("screenMatchMode", screenMatchMode);
    a("matchWidthOrHeight", matchWidthOrHeight);
    a("scaleFactor", scaleFactor);
}

float CanvasScaler::ComputeScale(glm::vec2 screen) const {
    // A disabled scaler also takes this path and uses its fixed scaleFactor.
    if (uiScaleMode == ScaleMode::ConstantPixelSize || !enabled())
        return scaleFactor > 0.0f && std::isfinite(scaleFactor) ? scaleFactor : 1.0f;
    // Both ratios must be positive for the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    float sx = screen.x / referenceResolution.x, sy = screen.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            // The smaller ratio keeps the whole reference area on screen.
            return std::min(sx, sy);
        case ScreenMatchMode::Shrink:
            return std::max(sx, sy);
        case ScreenMatchMode::MatchWidthOrHeight:
        default: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // With ratios 2 and 1 and a match of 0.5 this gives 2^0.5, about 1.41.
            return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        }
    }
}

}  // namespace engine::ui
