/*
 * Plants one foot and moves it in steps as the body travels. `Update` casts the ray and hands the
 * result to `Step`, which runs the step timer and places the foot target; `LateUpdate` then bends
 * the bones to that target. The timer runs from 0 to 2: below 1 the landing point still follows
 * the ray, from 1 on it is frozen, and the next step is measured from it.
 */
#include "ai/monster/procedural_leg_placement2.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "ai/monster/actor_monster_ai.h"
#include "engine/animation/two_bone_ik.h"
#include "engine/core/archive.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"

ENGINE_REGISTER_TYPE(ProceduralLegPlacement2);

void ProceduralLegPlacement2::Start() {
    // Until the ray first finds ground, both ends of the blend are the target's own position, so
    // the foot stays where it was placed.
    if (auto* t = _ikTarget.get()) _previousStepHit.point = _targetStepHit.point = t->position();
}

void ProceduralLegPlacement2::Step(bool hasHit, const GroundHit& hit, float dt) {
    if (hasHit) {
        _currentRaycastHit = hit;
        if (!placed_) {
            // The first ground found becomes both ends of the blend, so its distance is 0 and the
            // foot settles there without a step or a sound.
            _previousStepHit = _targetStepHit = hit;
            placed_ = true;
        }
        if (glm::distance(hit.point, _targetStepHit.point) > _stepDistance) {
            _stepped = false;
            _stepTimer = 0.0f;
            // The old landing point becomes the start of the new step; it must be saved before the
            // target is moved to the current hit below.
            _previousStepHit = _targetStepHit;
            footStepEvent.Invoke();
        }
    }
    // A step length of 0 or less steps at once.
    const float rate = _stepLength > 0.0f ? dt / _stepLength : 2.0f;
    // Runs without a hit too, so a step under way still finishes. With a length of 0.25 s and
    // frames of 0.05 s the rate is 0.2: the foot lands after 5 frames and the timer rests at 2
    // after 10.
    _stepTimer = engine::Mathf::MoveTowards(_stepTimer, 2.0f, rate);
    if (_stepTimer < 1.0f) _targetStepHit = _currentRaycastHit;
    const float k = std::min(1.0f, _stepTimer);
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // The lift direction is the ground normal drawn halfway to straight up, so on a slope the foot
    // rises less slantwise than the normal.
    const glm::vec3 n = glm::mix(glm::mix(_previousStepHit.normal, _targetStepHit.normal, k), up, 0.5f);
    if (auto* t = _ikTarget.get()) {
        t->setPosition(glm::mix(_previousStepHit.point, _targetStepHit.point, k) +
                       n * Actor_MonsterAI::EvaluateCurve(_stepHeightCurve, _stepTimer) * _stepHeight);
        // A normal of almost no length gives no direction to look along, so the rotation is left
        // as it is.
        if (glm::length(_previousStepHit.normal) > 0.01f && glm::length(_targetStepHit.normal) > 0.01f)
            t->setRotation(engine::Quat::Slerp(engine::Quat::LookRotation(_previousStepHit.normal, up),
                                               engine::Quat::LookRotation(_targetStepHit.normal, up), k));
    }
    // `_stepped` starts true and is cleared by a new step, so this sounds once per step, 0.1125 s
    // in at a length of 0.25 s.
    if (_stepTimer >= kSecondSound && !_stepped) {
        _stepped = true;
        footStepEvent.Invoke();
    }
}

void ProceduralLegPlacement2::Update() {
    engine::Transform* ray = _raycaster.get();
    if (!ray) return;
    static const uint32_t ground = engine::Layers::GetMask({"Ground"});
    engine::RaycastHit hit;
    const bool found = engine::Physics::Raycast(ray->position(), ray->forward(), hit, kRayLength, ground,
                                                engine::QueryTriggerInteraction::Ignore);
    Step(found, GroundHit{hit.point, hit.normal}, engine::Time::deltaTime());
}

void ProceduralLegPlacement2::LateUpdate() {
    // Without a knee hint the knee bends towards a point one unit ahead of the target along this
    // object's forward.
    if (auto* t = _ikTarget.get())
        engine::TwoBoneIK::Solve(_upperBone.get(), _lowerBone.get(), _footBone.get(), t->position(),
                                 _kneeHint ? _kneeHint->position() : t->position() + transform()->forward());
}

void ProceduralLegPlacement2::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_raycaster", _raycaster);
    a("_ikTarget", _ikTarget);
    a("_stepHeightCurve", _stepHeightCurve);
    a("_stepHeight", _stepHeight);
    a("_stepDistance", _stepDistance);
    a("_stepLength", _stepLength);
    a("_upperBone", _upperBone);
    a("_lowerBone", _lowerBone);
    a("_footBone", _footBone);
    a("_kneeHint", _kneeHint);
}
