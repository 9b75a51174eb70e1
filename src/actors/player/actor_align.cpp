/*
 * Turns the view toward a target by overriding the movement's yaw and pitch from a coroutine,
 * frame by frame. Scare events and direct calls all go through `LookAtTransform`, which keeps one
 * look-at at a time in `lookAtRoutine_`; a catch stops it.
 */
#include "actors/player/actor_align.h"
#include "ai/monster/actor_caught.h"

#include <cmath>

#include "actors/player/actor_player_movement.h"
#include "common/game_events/game_event_database.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;

ENGINE_REGISTER_TYPE(Actor_Align);

void Actor_Align::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_movement", _movement);
    a("_curve", _curve);
    a("_rotationTime", _rotationTime);
}

void Actor_Align::Start() {
    auto* db = GameEventDatabase::instance();
    // The cast picks the event overload of `ScarePlayer`, since the name alone is ambiguous.
    if (db && db->scarePlayerEvent)
        db->scarePlayerEvent->AddListener(
            this, static_cast<void (Actor_Align::*)(const GameEventInfo&)>(&Actor_Align::ScarePlayer));
    // A catch takes the view: a look-at under way stops.
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_Align::Caught);
}

// For an offset of (0, 1, 1) the horizontal part is 1, so yaw is 0 and pitch is 45 - 90 = -45,
// looking up.
glm::vec2 Actor_Align::AnglesToward(const glm::vec3& from, const glm::vec3& to) {
    const glm::vec3 d = to - from;
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    const float pitch = std::atan2(horizontal, d.y) * engine::Mathf::Rad2Deg - 90.0f;
    return {yaw, pitch};
}

void Actor_Align::ScarePlayer(const GameEventInfo& info) {
    auto* target = info.GetObject<engine::GameObject>("TargetLocation");
    if (!target) return;
    LookAtTransform(target->transform(), _rotationTime, info.GetFloat("TimeToHold"));
}

void Actor_Align::ScarePlayer(engine::Transform* target, float timeToTurn, float timeToHold) {
    LookAtTransform(target, timeToTurn, timeToHold);
}

void Actor_Align::LookAtTransform(engine::Transform* target, float timeToTurn, float timeToHold) {
    // The old look-at is stopped before the arguments are checked, so a null target cancels it and
    // starts nothing. Two running at once would both write the rotation.
    if (lookAtRoutine_) StopCoroutine(lookAtRoutine_);
    lookAtRoutine_ = engine::Coroutine();
    if (!target || !_movement) return;
    lookAtRoutine_ =
        StartCoroutine(LookAtRoutine(engine::Ref<engine::Transform>(target), timeToTurn, timeToHold));
}

void Actor_Align::Caught() {
    if (lookAtRoutine_) StopCoroutine(lookAtRoutine_);
    lookAtRoutine_ = engine::Coroutine();
}

engine::Routine Actor_Align::LookAtRoutine(engine::Ref<engine::Transform> target, float timeToTurn,
                                           float timeToHold) {
    Actor_PlayerMovement* movement = _movement.get();
    engine::Transform* yawPivot = movement ? movement->yawRotator() : nullptr;
    engine::Transform* pitchPivot = movement ? movement->pitchRotator() : nullptr;
    if (!yawPivot || !pitchPivot) co_return;
    const float startYaw = yawPivot->localEulerAngles().y;
    const float startPitch = pitchPivot->localEulerAngles().x;
    // Goal angles are computed anew at each call, so a moving target is followed, while the start
    // angles stay fixed. The loops check `target` before calling this.
    auto targetAngles = [&]() -> glm::vec2 {
        return AnglesToward(pitchPivot->position(), target->position());
    };
    float timer = timeToTurn;
    // A turn time of 0 skips this loop, and with it the division by `timeToTurn`; the hold below
    // then snaps straight to the target.
    while (timer > 0.0f && target && _movement) {
        timer -= engine::Time::deltaTime();
        const float fraction = _curve.Evaluate((timeToTurn - timer) / timeToTurn);
        const glm::vec2 goal = targetAngles();
        _movement->OverrideRotation(engine::Mathf::LerpAngle(startYaw, goal.x, fraction),
                                    engine::Mathf::LerpAngle(startPitch, goal.y, fraction));
        co_await engine::WaitNextFrame{};
    }
    float hold = 0.0f;
    while (target && _movement) {
        const glm::vec2 goal = targetAngles();
        _movement->OverrideRotation(goal.x, goal.y);
        // A hold of 2 s at 0.02 s per frame adds 0.01 each time, about 100 frames. With no hold
        // time it adds 1, so the view is still set for one frame.
        hold += timeToHold > 0.0f ? engine::Time::deltaTime() / timeToHold : 1.0f;
        co_await engine::WaitNextFrame{};
        if (hold >= 1.0f) break;
    }
    lookAtRoutine_ = engine::Coroutine();
}
