#pragma once
// An eased tween between two poses that code and game events play forwards and backwards
// (furniture, doors, the wire box, spooky events, the lab lock).
#include <glm/vec3.hpp>

#include "common/game_events/game_event_info.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

class SimplerAnimation : public engine::Behaviour {
    ENGINE_TYPE(SimplerAnimation, engine::Behaviour)
  public:
    enum class MotionType { Relative = 0, Absolute = 1 };
    enum class Space { World = 0, Self = 1 };

    void Play();
    void Play(bool resetTime);
    void PlayReverse();
    void PlayReverse(bool resetTime);
    void Pause();
    void Stop();
    void Stop(bool resetTime);
    // Applies the pose of the current time.
    void AlignToTimer();

    // The body of the `playSimplerAnimationEvent` listener: acts only when the payload's
    // "AnimationObject" is this component's own object.
    void PlaySimplerAnimationEventReceived(engine::GameObject* animationObject, bool playInReverse);
    void PlaySimplerAnimationEvent(const Orvak::Common::GameEvents::GameEventInfo& info);

    bool playing() const { return _playing; }
    float currentTime() const { return _currentTime; }
    void setCurrentTime(float t) { _currentTime = t; }

    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ApplyPose(float t);

    bool _playOnStart = false;
    bool _loop = false;
    float _currentTime = 0.0f;
    engine::Ref<engine::Transform> _animationObject;
    Space _space = Space::World;
    MotionType _motionType = MotionType::Relative;
    bool _animatePosition = false;
    glm::vec3 _startingPosition{0.0f};
    glm::vec3 _endingPosition{0.0f};
    bool _animateRotation = false;
    glm::vec3 _startingRotation{0.0f};
    glm::vec3 _endingRotation{0.0f};
    bool _animateScale = false;
    glm::vec3 _startingScale{1.0f};
    glm::vec3 _endingScale{1.0f};
    float _animationLength = 1.0f;
    engine::AnimationCurve _easingCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

    float _previousCurrentTime = 0.0f;
    bool _forwards = true;
    glm::vec3 _adjustedEndingPosition{0.0f};
    glm::vec3 _adjustedEndingRotation{0.0f};
    glm::vec3 _adjustedEndingScale{1.0f};
    bool _playing = false;
};
