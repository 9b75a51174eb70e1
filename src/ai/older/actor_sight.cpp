/*
 * Decides each frame whether a target can be seen and builds up an awareness value from it.
 * UpdateBehaviour clears the frame's flags, runs the far and then the close vision cone, and
 * afterwards either tests awareness against the threshold or lets it decay. Being in sight and
 * being aware are therefore separate results, and the last known position follows the target only
 * while aware. SetTarget must have supplied a collider, or nothing is ever seen.
 */
#include "ai/older/actor_sight.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_player_movement.h"
#include "common/debug/hud_debug.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/physics/physics.h"
#include "engine/render/debug_lines.h"

ENGINE_REGISTER_TYPE(Actor_Sight);

void Actor_Sight::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_eye", _eye);
    a("_layerMask", _layerMask);
    a("_targetAwarenessThreshold", _targetAwarenessThreshold);
    a("_targetAwarenessDecayTime", _targetAwarenessDecayTime);
    a("_farFieldOfViewAngle", _farFieldOfViewAngle);
    a("_farVisionRange", _farVisionRange);
    a("_farTimeToAwareness", _farTimeToAwareness);
    a("_closeFieldOfViewAngle", _closeFieldOfViewAngle);
    a("_closeVisionRange", _closeVisionRange);
    a("_closeTimeToAwareness", _closeTimeToAwareness);
    a("_debug", _debug);
}

void Actor_Sight::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // Durations are divisors: one below 0 is as good as 0, which the steps treat as at once.
    for (auto [name, value] : {std::pair{"_targetAwarenessDecayTime", _targetAwarenessDecayTime},
                               std::pair{"_farTimeToAwareness", _farTimeToAwareness},
                               std::pair{"_closeTimeToAwareness", _closeTimeToAwareness}})
        if (value < 0.0f)
            engine::Log::Warning("Actor_Sight \"{}\": {} is {}, counted as 0", gameObject()->name(), name,
                                 value);
}

// Looks up the collider and hiding behaviour once, so a change of either on the target needs
// another call. A null target clears both. Awareness is kept, and a new target inherits it.
void Actor_Sight::SetTarget(Actor* target) {
    _target = target;
    auto* movement = target ? target->GetBehaviour<Actor_PlayerMovement>() : nullptr;
    _targetCollider = movement ? movement->characterController() : nullptr;
    _targetHide = target ? target->GetBehaviour<Actor_Hide>() : nullptr;
}

float Actor_Sight::Step(float duration) {
    const float dt = engine::Time::deltaTime();
    // An infinite step makes MoveTowards jump straight to its goal. Dividing by a zero duration
    // would instead give NaN in a frame whose delta time is 0.
    return duration > 0.0f ? dt / duration : std::numeric_limits<float>::infinity();
}

glm::vec3 Actor_Sight::EyePosition() const {
    auto* eye = _eye ? _eye.get() : transform();
    return eye->position();
}

glm::vec3 Actor_Sight::EyeForward() const {
    auto* eye = _eye ? _eye.get() : transform();
    return eye->forward();
}

void Actor_Sight::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Cleared every frame, so awareOfTarget falls as soon as sight is lost, even with awareness
    // still above the threshold. If the target reappears before it decays below that, the actor is
    // aware again at once.
    targetIsInSight = false;
    awareOfTarget = false;
    witnessedHiding = false;
    TargetInSightCheck(_farFieldOfViewAngle, _farVisionRange, _farTimeToAwareness);
    // Both cones can add in the same frame. With times of 2 s and 0.5 s and a 0.02 s frame, a
    // target inside both gains 0.01 + 0.04 = 0.05.
    TargetInSightCheck(_closeFieldOfViewAngle, _closeVisionRange, _closeTimeToAwareness);
    if (targetIsInSight)
        TargetAwarenessCheck();
    else
        TargetAwarenessDecay();
    if (_debug) {
        DrawVision();
        if (targetIsInSight) HUD_Debug::AddLine("In Monster Sight Range");
        HUD_Debug::AddLine(fmt::format("Target Awareness: {}", _targetAwareness));
    }
}

void Actor_Sight::DrawVision() const {
    const glm::vec3 eye = EyePosition();
    const glm::vec3 forward = glm::normalize(EyeForward());
    for (float side : {-0.5f, 0.5f}) {
        const glm::vec3 edge =
            engine::Quat::AngleAxis(_farFieldOfViewAngle * side, {0.0f, 1.0f, 0.0f}) * forward;
        engine::DebugLines::Ray(eye, edge * _farVisionRange, engine::DebugLines::kGrey);
    }
    const glm::vec3 toTarget = targetLastPositon - eye;
    // A zero vector cannot be normalized, so nothing is drawn when the last position coincides
    // with the eye.
    if (glm::length(toTarget) > 1e-6f)
        engine::DebugLines::Ray(eye, glm::normalize(toTarget) * _farVisionRange,
                                targetIsInSight ? engine::DebugLines::kRed : engine::DebugLines::kGreen);
}

void Actor_Sight::TargetInSightCheck(float fieldOfViewAngle, float visionRange, float timeToAwareness) {
    auto* collider = _targetCollider.get();
    if (!collider) return;
    const glm::vec3 eye = EyePosition();
    const glm::vec3 direction = collider->bounds().center - eye;
    const float length = glm::length(direction);
    // A target at the eye itself has no direction to be seen along.
    if (!(length > 1e-6f)) return;
    const glm::vec3 dir = direction / length;
    // Rounding can push the dot product slightly past 1, where acos returns NaN; the angle test
    // would then reject a target straight ahead.
    const float cosine = std::clamp(glm::dot(dir, glm::normalize(EyeForward())), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // The setting is the full width of the cone: 90 allows 45 degrees to each side, and height
    // differences count too.
    if (!(angle < fieldOfViewAngle * 0.5f)) return;
    if (_debug)
        HUD_Debug::AddLine(fmt::format("Within {} Monster Viewing Angle: {}", fieldOfViewAngle, angle));
    engine::RaycastHit hit;
    // Range is measured to the surface hit, not the centre: with range 10, a centre at 10.3 whose
    // surface lies at 9.8 is seen. The mask has to include the target's layer as well as whatever
    // should block the view.
    if (!engine::Physics::Raycast(eye, dir, hit, visionRange, _layerMask)) return;
    if (hit.collider.get() != collider) return;
    if (auto* hide = _targetHide.get(); hide && hide->hidingState() == Actor_Hide::HidingState::Hidden)
        return;
    targetIsInSight = true;
    // The goal above 1 lets the value pass 1 slightly, from 0.99 to 1.03 with a step of 0.04;
    // after that it no longer rises.
    if (_targetAwareness < 1.0f)
        _targetAwareness = engine::Mathf::MoveTowards(_targetAwareness, 1.1f, Step(timeToAwareness));
}

void Actor_Sight::TargetAwarenessCheck() {
    if (_targetAwareness < _targetAwarenessThreshold) return;
    awareOfTarget = true;
    if (auto* collider = _targetCollider.get()) targetLastPositon = collider->transform()->position();
}

void Actor_Sight::TargetAwarenessDecay() {
    if (_targetAwareness > 0.0f)
        _targetAwareness =
            engine::Mathf::MoveTowards(_targetAwareness, -1.0f, Step(_targetAwarenessDecayTime));
    // Removes both overshoots: the decay aims at -1, and a rise may have ended above 1.
    _targetAwareness = std::clamp(_targetAwareness, 0.0f, 1.0f);
}
