/*
 * Holds the settings, base pose and timer of a curve-driven animation. Start must run before
 * sampling, because the curves are applied on top of the base pose it stores. Callers can let
 * Update drive the timer, or set it themselves and call SampleCurrentTime to show that pose.
 */
#pragma once
// A pose animation driven by nine curves over a normalised timer: offsets of position and
// rotation and factors of scale from a base pose.
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

namespace Orvak::Common::Utility {

class SimpleAnimation : public engine::Behaviour {
    ENGINE_TYPE(SimpleAnimation, engine::Behaviour)
  public:
    enum class Space { World = 0, Self = 1 };

    void Play();
    void Pause();
    // Not playing, timer 0; the pose stays as it is.
    void Stop();
    void ResetTime();
    void SampleCurrentTime();

    bool playing() const { return _playing; }
    float timer() const { return _timer; }
    // Changes no pose by itself; while paused, SampleCurrentTime must follow for it to show.
    void setTimer(float t) { _timer = t; }

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Transform* Target() const;

    engine::Ref<engine::Transform> _object;
    // Seconds for one run: with 2, a frame of 0.5 s moves the timer by 0.25.
    float _length = 1.0f;
    bool _playOnStart = false;
    bool _loop = false;
    Space _space = Space::Self;
    // When set, the pose found in Start is the base; otherwise the curves give the pose directly.
    bool _relative = true;
    bool _unscaledTime = false;
    bool _disableObjectAtEnd = false;
    engine::AnimationCurve _xPosition = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve _yPosition = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve _zPosition = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve _xRotation = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve _yRotation = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    engine::AnimationCurve _zRotation = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    // Scale curves multiply, so they rest at 1 where the offsets above rest at 0.
    engine::AnimationCurve _xScale = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _yScale = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    engine::AnimationCurve _zScale = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

    float _timer = 0.0f;
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _startRotation{0.0f};
    glm::vec3 _startScale{1.0f};
    bool _playing = false;
};

}  // namespace Orvak::Common::Utility
