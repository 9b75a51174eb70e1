/*
 * Moves a transform between a starting and an ending pose along an easing curve. Play and
 * PlayReverse choose the direction, Update advances a normalised time, and AlignToTimer turns that
 * time into a pose through ApplyPose. Start must come first, since it fills in the target
 * transform, captures the starting pose in relative mode and subscribes to the game event that can
 * trigger playback.
 */
#include "common/animation/simpler_animation.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"

#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"

ENGINE_REGISTER_TYPE(SimplerAnimation);

namespace {
// Spherical interpolation that extrapolates past 0 and 1 (eased curves may overshoot).
glm::quat SlerpUnclamped(glm::quat a, glm::quat b, float t) {
    float d = glm::dot(a, b);
    // A quaternion and its negative are the same rotation; flipping one makes the blend take the
    // shorter way round.
    if (d < 0.0f) {
        b = -b;
        d = -d;
    }
    // Nearly equal rotations make sin(theta) approach zero, so a normalised linear blend replaces
    // the division below.
    if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
    float theta = std::acos(std::min(d, 1.0f));
    float s = std::sin(theta);
    // The weights stay valid outside 0 to 1: with t = 1.1, a turn of 90 degrees is carried on to
    // 99.
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}
}  // namespace

void SimplerAnimation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_playOnStart", _playOnStart);
    a("_loop", _loop);
    a("_currentTime", _currentTime);
    a("_animationObject", _animationObject);
    a("_space", _space);
    a("_motionType", _motionType);
    a("_animatePosition", _animatePosition);
    a("_startingPosition", _startingPosition);
    a("_endingPosition", _endingPosition);
    a("_animateRotation", _animateRotation);
    a("_startingRotation", _startingRotation);
    a("_endingRotation", _endingRotation);
    a("_animateScale", _animateScale);
    a("_startingScale", _startingScale);
    a("_endingScale", _endingScale);
    a("_animationLength", _animationLength);
    a("_easingCurve", _easingCurve);
}

void SimplerAnimation::Start() {
    if (!_animationObject) _animationObject = transform();
    engine::Transform* t = _animationObject.get();
    // Relative motion starts from wherever the object stands now, so the serialized starting
    // values are overwritten here, before the first pose is applied.
    if (_motionType == MotionType::Relative && t) {
        bool world = _space == Space::World;
        _startingPosition = world ? t->position() : t->localPosition();
        _startingRotation = world ? t->eulerAngles() : t->localEulerAngles();
        _startingScale = t->localScale();
    }
    AlignToTimer();
    if (_playOnStart) Play();
    // Without a database or event the tween still works through direct calls.
    if (auto* db = Orvak::Common::GameEvents::GameEventDatabase::instance())
        if (auto* e = db->playSimplerAnimationEvent.get())
            e->AddListener(this, &SimplerAnimation::PlaySimplerAnimationEvent);
}

void SimplerAnimation::ApplyPose(float time) {
    engine::Transform* t = _animationObject.get();
    if (!t) return;
    float e = _easingCurve.Evaluate(time);
    if (_motionType == MotionType::Absolute) {
        _adjustedEndingPosition = _endingPosition;
        _adjustedEndingRotation = _endingRotation;
    } else {
        // In relative mode the ending values are offsets. Starting at x = 2 with an ending x of 3
        // leads to 5, so an eased value of 0.5 gives 3.5; in absolute mode the same numbers lead
        // to 3 and give 2.5.
        _adjustedEndingPosition = _startingPosition + _endingPosition;
        _adjustedEndingRotation = _startingRotation + _endingRotation;
    }
    // The ending scale is a final value in both modes, not an offset or a factor.
    _adjustedEndingScale = _endingScale;
    bool world = _space == Space::World;
    if (_animatePosition) {
        // Written out without clamping, so a curve value above 1 overshoots the end.
        glm::vec3 p = _startingPosition + (_adjustedEndingPosition - _startingPosition) * e;
        if (world)
            t->setPosition(p);
        else
            t->setLocalPosition(p);
    }
    if (_animateRotation) {
        glm::quat r = SlerpUnclamped(engine::Quat::Euler(_startingRotation),
                                     engine::Quat::Euler(_adjustedEndingRotation), e);
        if (world)
            t->setRotation(r);
        else
            t->setLocalRotation(r);
    }
    if (_animateScale) t->setLocalScale(_startingScale + (_adjustedEndingScale - _startingScale) * e);
}

void SimplerAnimation::AlignToTimer() {
    ApplyPose(_currentTime);
}

void SimplerAnimation::Play() {
    Play(true);
}

void SimplerAnimation::Play(bool resetTime) {
    _forwards = true;
    _playing = true;
    // Without the reset, playback goes on from the current time, so a tween can turn round halfway
    // without a jump.
    if (resetTime) {
        _currentTime = 0.0f;
        AlignToTimer();
    }
}

void SimplerAnimation::PlayReverse() {
    PlayReverse(true);
}

void SimplerAnimation::PlayReverse(bool resetTime) {
    _forwards = false;
    _playing = true;
    if (resetTime) {
        // Reverse playback runs from 1 down to 0, so its beginning is the ending pose.
        _currentTime = 1.0f;
        AlignToTimer();
    }
}

void SimplerAnimation::Pause() {
    // The time is kept; Play(false) or PlayReverse(false) resumes from it.
    _playing = false;
}

void SimplerAnimation::Stop() {
    Stop(true);
}

void SimplerAnimation::Stop(bool resetTime) {
    _playing = false;
    if (resetTime) {
        _currentTime = 0.0f;
        AlignToTimer();
    }
}

void SimplerAnimation::PlaySimplerAnimationEvent(const Orvak::Common::GameEvents::GameEventInfo& info) {
    PlaySimplerAnimationEventReceived(info.GetObject<engine::GameObject>("AnimationObject"),
                                      info.GetBool("PlayInReverse"));
}

void SimplerAnimation::PlaySimplerAnimationEventReceived(engine::GameObject* animationObject,
                                                         bool playInReverse) {
    // The event reaches every listening tween, so each one filters by its own object, not by the
    // transform it animates.
    if (!animationObject || animationObject != gameObject()) return;
    if (playInReverse)
        PlayReverse(true);
    else
        Play(true);
}

void SimplerAnimation::Update() {
    if (_playing) {
        // Shows the time reached in the previous frame before advancing it; only reaching an end
        // applies a second pose in the same frame.
        AlignToTimer();
        float dt = engine::Time::deltaTime();
        // A tween of no length ends in its first frame that has time in it; at time scale 0
        // it stands still instead of dividing 0 by 0.
        float step = _animationLength > 0.0f ? dt / _animationLength : (dt > 0.0f ? 1.0f : 0.0f);
        if (_forwards) {
            _currentTime += step;
            if (_currentTime >= 1.0f) {
                if (_loop) {
                    // The overshoot is dropped: 0.98 plus a step of 0.05 restarts at 0, not at
                    // 0.03.
                    _currentTime = 0.0f;
                } else {
                    _currentTime = 1.0f;
                    _playing = false;
                }
                AlignToTimer();
            }
        } else {
            _currentTime -= step;
            if (_currentTime <= 0.0f) {
                if (_loop) {
                    _currentTime = 1.0f;
                } else {
                    _currentTime = 0.0f;
                    _playing = false;
                }
                AlignToTimer();
            }
        }
    } else {
        // While idle, a time set from outside is noticed by comparison with the last idle frame,
        // and the pose follows it.
        if (!engine::Mathf::Approximately(_currentTime, _previousCurrentTime)) AlignToTimer();
        _previousCurrentTime = _currentTime;
    }
}
