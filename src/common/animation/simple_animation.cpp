/*
 * Evaluates nine curves at a timer running from 0 to 1 and writes the result to a transform. Start
 * fixes the base pose, Update advances the timer, and SampleCurrentTime combines base and curves
 * without changing the timer. Play, Pause and Stop only switch the advance, apart from Play
 * activating the object and Stop rewinding.
 */
#include "common/animation/simple_animation.h"

#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/quat.h"

namespace Orvak::Common::Utility {

ENGINE_REGISTER_TYPE(SimpleAnimation);

void SimpleAnimation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_object", _object);
    a("_length", _length);
    a("_playOnStart", _playOnStart);
    a("_loop", _loop);
    a("_space", _space);
    a("_relative", _relative);
    a("_unscaledTime", _unscaledTime);
    a("_disableObjectAtEnd", _disableObjectAtEnd);
    a("_xPosition", _xPosition);
    a("_yPosition", _yPosition);
    a("_zPosition", _zPosition);
    a("_xRotation", _xRotation);
    a("_yRotation", _yRotation);
    a("_zRotation", _zRotation);
    a("_xScale", _xScale);
    a("_yScale", _yScale);
    a("_zScale", _zScale);
}

engine::Transform* SimpleAnimation::Target() const {
    // An unset reference means the component's own transform.
    return _object ? _object.get() : transform();
}

void SimpleAnimation::Start() {
    engine::Transform* t = Target();
    if (_relative && t) {
        bool world = _space == Space::World;
        _startPosition = world ? t->position() : t->localPosition();
        _startRotation = world ? t->eulerAngles() : t->localEulerAngles();
        // Scale is taken and written locally in both spaces.
        _startScale = t->localScale();
    } else {
        // A neutral base makes the curve values the pose itself rather than offsets.
        _startPosition = glm::vec3(0.0f);
        _startRotation = glm::vec3(0.0f);
        _startScale = glm::vec3(1.0f);
    }
    if (_playOnStart) {
        Play();
        SampleCurrentTime();
    }
}

void SimpleAnimation::Play() {
    // Undoes the deactivation that the end of an earlier run may have caused. The timer is not
    // rewound, so a finished animation needs ResetTime or Stop before it can run again in full.
    if (engine::Transform* t = Target()) t->gameObject()->SetActive(true);
    _playing = true;
}

void SimpleAnimation::Pause() {
    _playing = false;
}

void SimpleAnimation::Stop() {
    _playing = false;
    _timer = 0.0f;
}

void SimpleAnimation::ResetTime() {
    _timer = 0.0f;
}

void SimpleAnimation::SampleCurrentTime() {
    engine::Transform* t = Target();
    if (!t) return;
    glm::vec3 p = _startPosition + glm::vec3(_xPosition.Evaluate(_timer), _yPosition.Evaluate(_timer),
                                             _zPosition.Evaluate(_timer));
    // Angles are added per axis before the conversion to a quaternion.
    glm::quat r = engine::Quat::Euler(_startRotation + glm::vec3(_xRotation.Evaluate(_timer),
                                                                 _yRotation.Evaluate(_timer),
                                                                 _zRotation.Evaluate(_timer)));
    glm::vec3 s =
        _startScale * glm::vec3(_xScale.Evaluate(_timer), _yScale.Evaluate(_timer), _zScale.Evaluate(_timer));
    if (_space == Space::World) {
        t->setPosition(p);
        t->setRotation(r);
    } else {
        t->setLocalPosition(p);
        t->setLocalRotation(r);
    }
    t->setLocalScale(s);
}

void SimpleAnimation::Update() {
    if (!_playing) return;
    float dt = _unscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    // No length: the animation is over in the first frame that has time in it.
    _timer += _length > 0.0f ? dt / _length : (dt > 0.0f ? 1.0f : 0.0f);
    if (_timer >= 1.0f) {
        if (_loop) {
            // For example 0.9 plus a step of 0.25 gives 1.15, which continues at 0.15.
            _timer -= std::floor(_timer);  // the overshoot carries over
        } else {
            // Pinned to 1 so that the sample below writes the exact end pose, even when the object
            // has just been deactivated.
            _timer = 1.0f;
            _playing = false;
            if (_disableObjectAtEnd)
                if (engine::Transform* t = Target()) t->gameObject()->SetActive(false);
        }
    }
    SampleCurrentTime();
}

}  // namespace Orvak::Common::Utility
