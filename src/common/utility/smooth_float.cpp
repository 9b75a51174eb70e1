/*
 * Moves current toward target by one smoothing step per Update, carrying _velocity between steps
 * so the motion stays continuous. The setters change only their own value unless update is true,
 * when they also take a step at once. Snap ends the motion.
 */
#include "common/utility/smooth_float.h"

#include "engine/core/time.h"

namespace Orvak::Common::Utility {

// current and target start equal, so there is no distance to cover until one of them changes.
SmoothFloat::SmoothFloat(float value, float smoothSpeed, float maxSpeed, DeltaTimeMode deltaTimeMode,
                         bool useAngle)
    : current(value),
      target(value),
      _smoothSpeed(smoothSpeed),
      _maxSpeed(maxSpeed),
      _deltaTimeMode(deltaTimeMode),
      _useAngle(useAngle) {}

float SmoothFloat::DeltaTime() const {
    if (_deltaTimeMode == DeltaTimeMode::Fixed) return engine::Time::fixedDeltaTime();
    return engine::Time::unscaledDeltaTime();
}

void SmoothFloat::Update() {
    const float dt = DeltaTime();
    if (_useAngle)
        current = engine::Mathf::SmoothDampAngle(current, target, _velocity, _smoothSpeed, _maxSpeed, dt);
    else
        current = engine::Mathf::SmoothDamp(current, target, _velocity, _smoothSpeed, _maxSpeed, dt);
}

void SmoothFloat::Snap() {
    current = target;
    // Left-over velocity would otherwise carry into the next Update and push current off the
    // target.
    _velocity = 0.0f;
}

void SmoothFloat::Snap(float value) {
    current = target = value;
    _velocity = 0.0f;
}

void SmoothFloat::SetCurrent(float value, bool update) {
    current = value;
    if (update) Update();
}

void SmoothFloat::SetTarget(float value, bool update) {
    target = value;
    if (update) Update();
}

void SmoothFloat::AddToTarget(float amount, bool update) {
    target += amount;
    if (update) Update();
}

}  // namespace Orvak::Common::Utility
