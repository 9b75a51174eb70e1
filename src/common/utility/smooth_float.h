/*
 * Holds a value, its target and the smoothing settings, and converts to float so that it reads
 * like a plain number. The owner sets the target and calls Update once per time step, because the
 * value moves gradually only through Update.
 */
#pragma once
// A float that follows its target with a critically damped spring.
#include "engine/math/mathf.h"

namespace Orvak::Common::Utility {

class SmoothFloat {
  public:
    enum class DeltaTimeMode { Normal = 0, Unscaled = 1, Fixed = 2 };

    float current = 0.0f;
    float target = 0.0f;

    SmoothFloat() = default;
    SmoothFloat(float value, float smoothSpeed, float maxSpeed = engine::Mathf::Infinity,
                DeltaTimeMode deltaTimeMode = DeltaTimeMode::Normal, bool useAngle = false);

    void Update();
    void Snap();
    void Snap(float value);
    void SetCurrent(float value, bool update = false);
    void SetTarget(float value, bool update = false);
    void AddToTarget(float amount, bool update = false);

    float velocity() const { return _velocity; }
    operator float() const { return current; }

  private:
    float DeltaTime() const;

    // Carried from one Update to the next; both forms of Snap zero it.
    float _velocity = 0.0f;
    float _smoothSpeed = 0.1f;
    float _maxSpeed = engine::Mathf::Infinity;
    DeltaTimeMode _deltaTimeMode = DeltaTimeMode::Normal;
    bool _useAngle = false;
};

}  // namespace Orvak::Common::Utility
