/*
 * Probes the ground, walks and then turns the view, in that order on each update. Walking moves
 * currentVelocity_ towards what the stick asks for and feeds it to the character controller;
 * turning keeps yaw and pitch as plain angles and writes them to two transforms. Other code places
 * the player through the override methods, which raise flags that make the next update skip the
 * matching step. A flag lasts for one update, so a longer hold needs a fresh override each frame,
 * as the pause coroutine does.
 */
#include "actors/player/actor_player_movement.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_holding.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_teleport.h"
#include "actors/powerups/actor_powerup_module_new_shoes.h"
#include "common/debug/hud_debug.h"
#include "common/spine/game_state.h"
#include "common/spine/layer_mask_database.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"
#include "engine/physics/physics.h"

ENGINE_REGISTER_TYPE(Actor_PlayerMovement);

using engine::Mathf;

// Only references and tuning values are archived; angles, velocity and override flags are runtime
// state.
void Actor_PlayerMovement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_characterController", _characterController);
    a("_yawRotator", _yawRotator);
    a("_pitchRotator", _pitchRotator);
    a("_runSpeed", _runSpeed);
    a("_rotationSpeed", _rotationSpeed);
    a("_jumpHeight", _jumpHeight);
    a("_jumpQueueLength", _jumpQueueLength);
}

void Actor_PlayerMovement::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
    hide_ = GetBehaviour<Actor_Hide>();
    teleport_ = GetBehaviour<Actor_Teleport>();
    if (auto* t = teleport_.get())
        t->teleportEvent.AddListener(this, &Actor_PlayerMovement::TeleportReceived);
}

// Gates the input, not the steps: while this is false, MovementStep still brakes and applies the
// fall, and RotationStep still writes the current angles.
bool Actor_PlayerMovement::CanMove() const {
    if (auto* t = teleport_.get(); t && t->teleporting()) return false;
    // Hidden players may look around; hiding holds their position through the overrides.
    if (auto* h = hide_.get(); h && h->hidingState() == Actor_Hide::HidingState::Transitioning) return false;
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam;
}

void Actor_PlayerMovement::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    // Runs during overrides too, so grounded() stays current while the player is held.
    GroundCheck();
    // Clearing the flag here limits an override to one update. In that update neither the fall nor
    // the controller's Move is applied.
    if (movementOverridden_)
        movementOverridden_ = false;
    else
        MovementStep();
    if (rotationOverridden_)
        rotationOverridden_ = false;
    else
        RotationStep();
    if (auto* y = _yawRotator.get()) {
        glm::vec3 p = y->position();
        HUD_Debug::AddLine(fmt::format("Player: ({:.2f}, {:.2f}, {:.2f})", p.x, p.y, p.z));
    }
}

void Actor_PlayerMovement::GroundCheck() {
    grounded_ = false;
    auto* cc = _characterController.get();
    if (!cc) return;
    const float r = cc->radius();
    // The sphere starts with its bottom 0.8 r above the transform and ends 0.1 below it. With r =
    // 0.5 the centre is at 0.8, the sphere's radius is 0.4 and the cast is 0.5 long, so the bottom
    // travels from 0.4 to -0.1.
    const glm::vec3 origin = transform()->position() + glm::vec3(0.0f, 2.0f * 0.8f * r, 0.0f);
    auto hits = engine::Physics::SphereCastAll(
        engine::Ray{origin, {0.0f, -1.0f, 0.0f}}, 0.8f * r, 0.8f * r + 0.1f,
        static_cast<uint32_t>(LayerMaskDatabase::groundActor()), engine::QueryTriggerInteraction::Ignore);
    // Nearest first, because the loop stops at the first surface that passes the ray test.
    std::stable_sort(hits.begin(), hits.end(), [](const engine::RaycastHit& a, const engine::RaycastHit& b) {
        return a.distance < b.distance;
    });
    for (const auto& hit : hits) {
        engine::Collider* c = hit.collider.get();
        // The player's own controller must not count as ground.
        if (!c || c == cc) continue;
        engine::RaycastHit rayHit;
        // A vertical ray from 0.25 above the contact to 0.25 below it must hit the same collider,
        // otherwise the next hit is tried.
        bool ok = c->Raycast(engine::Ray{hit.point + glm::vec3(0.0f, 0.25f, 0.0f), {0.0f, -1.0f, 0.0f}},
                             rayHit, 0.5f);
        // Overwritten by failed tries as well, so groundedHit_ describes the ground only while
        // grounded_ is true.
        groundedHit_ = rayHit;
        grounded_ = ok;
        if (ok) break;
    }
}

// Looks the modifiers up on each call, so a change takes effect at once; a missing one counts as
// 1. Factors of 1.5 and 0.5 would turn the default 3 and 4 into 2.25 and 3.
glm::vec2 Actor_PlayerMovement::runSpeed() const {
    float multiplier = 1.0f;
    if (auto* shoes = GetBehaviour<Actor_PowerupModule_NewShoes>()) multiplier *= shoes->speedMultiplier;
    if (auto* holding = GetBehaviour<Actor_Holding>()) multiplier *= holding->speedMultiplier();
    return _runSpeed * multiplier;
}

void Actor_PlayerMovement::MovementStep() {
    // Stays zero without input or permission to move, which makes the player brake instead of
    // stopping dead.
    glm::vec3 target(0.0f);
    auto* in = input_.get();
    if (CanMove() && in && in->inputSystem_Character()) {
        const glm::vec2 axis = in->inputSystem_Character()->moveAxis.axis();
        const glm::vec2 speed = runSpeed();
        // Full speed at half deflection.
        const float forward = Mathf::Clamp(2.0f * axis.y * speed.y, -speed.y, speed.y);
        // Each axis is clamped by itself. With speeds 3 and 4, a forward deflection of 0.25 gives
        // 2 and 0.5 or more gives 4; both axes at full give 5 along the diagonal.
        const float sideways = Mathf::Clamp(2.0f * axis.x * speed.x, -speed.x, speed.x);
        glm::vec3 local(sideways, 0.0f, forward);
        glm::vec3 world = _yawRotator ? _yawRotator->rotation() * local : local;
        target = glm::vec3(world.x, 0.0f, world.z);
    }
    // Uses the physics step length, not the frame time: with a step of 0.02 seconds, each call
    // changes the horizontal velocity by at most 1.5 on the ground and 0.6 in the air.
    const float step = engine::Time::fixedDeltaTime() * (grounded_ ? kGroundAcceleration : kAirAcceleration);
    glm::vec2 horizontal = engine::Vec::MoveTowards(glm::vec2(currentVelocity_.x, currentVelocity_.z),
                                                    glm::vec2(target.x, target.z), step);
    const float dt = engine::Time::deltaTime();
    // On the ground a constant 1 downwards keeps the controller pressed to the floor. In the air
    // the fall gains 9.8 per second up to 30, so a player leaving a ledge starts at 1 and falls at
    // 10.8 a second later.
    float vertical = grounded_ ? -kGroundedFallSpeed
                               : Mathf::MoveTowards(currentVelocity_.y, -kTerminalSpeed, kGravity * dt);
    currentVelocity_ = glm::vec3(horizontal.x, vertical, horizontal.y);
    if (auto* cc = _characterController.get(); cc && cc->isActiveAndEnabled())
        cc->Move(currentVelocity_ * dt);
}

void Actor_PlayerMovement::RotationStep() {
    auto* in = input_.get();
    if (CanMove() && in && in->inputSystem_Character()) {
        const glm::vec2 look = in->inputSystem_Character()->cameraAxis.axis();
        const float dt = engine::Time::deltaTime();
        currentYaw_ += look.x * dt * _rotationSpeed.x;
        currentPitch_ -= look.y * dt * _rotationSpeed.y;
    }
    // Clamped and written outside the input check, so a pitch left by an override is brought
    // within 85 degrees even while CanMove is false.
    currentPitch_ = Mathf::Clamp(currentPitch_, -kMaxPitch, kMaxPitch);
    if (auto* y = _yawRotator.get()) y->setRotation(engine::Quat::Euler(0.0f, currentYaw_, 0.0f));
    if (auto* p = _pitchRotator.get()) p->setLocalRotation(engine::Quat::Euler(currentPitch_, 0.0f, 0.0f));
}

// The controller is off while the transform is written directly, and is left enabled afterwards
// whatever it was before. Zeroing the velocity keeps earlier walking or falling speed from
// carrying on after the placement.
void Actor_PlayerMovement::OverridePosition(const glm::vec3& position) {
    movementOverridden_ = true;
    auto* cc = _characterController.get();
    if (cc) cc->setEnabled(false);
    if (actor) actor->transform()->setPosition(position);
    currentVelocity_ = glm::vec3(0.0f);
    if (cc) cc->setEnabled(true);
}

// Raises the movement flag too, so turning the player also skips its next walking step; the
// velocity is kept.
void Actor_PlayerMovement::OverrideRotation(float yawAngle, float pitchAngle) {
    movementOverridden_ = true;
    rotationOverridden_ = true;
    auto* cc = _characterController.get();
    if (cc) cc->setEnabled(false);
    currentYaw_ = yawAngle;
    if (auto* y = _yawRotator.get()) y->setLocalRotation(engine::Quat::Euler(0.0f, currentYaw_, 0.0f));
    // Wrapped into -180..180 but not clamped: the next rotation step clamps it.
    currentPitch_ = std::fmod(pitchAngle + 180.0f, 360.0f);
    // fmod keeps the sign of its input, so negative results are lifted by a full turn before the
    // shift back. 350 becomes 530, then 170, then -10; -270 becomes -90, then 270, then 90.
    if (currentPitch_ < 0.0f) currentPitch_ += 360.0f;
    currentPitch_ -= 180.0f;
    if (auto* p = _pitchRotator.get()) p->setLocalRotation(engine::Quat::Euler(currentPitch_, 0.0f, 0.0f));
    if (cc) cc->setEnabled(true);
}

void Actor_PlayerMovement::OverridePosition(const glm::vec3& position, float yawAngle, float pitchAngle) {
    OverridePosition(position);
    OverrideRotation(yawAngle, pitchAngle);
}

// A teleport carries no pitch, so the view is levelled.
void Actor_PlayerMovement::TeleportReceived(glm::vec3 position, float yawAngle) {
    OverridePosition(position);
    OverrideRotation(yawAngle, 0.0f);
}

// A new pause replaces the running one instead of adding to it: 1 second requested during a longer
// pause ends 1 second from now.
void Actor_PlayerMovement::StartPauseMovement(float timeToHold) {
    if (pauseMovementRoutine_) StopCoroutine(pauseMovementRoutine_);
    pauseMovementRoutine_ = StartCoroutine(PauseMovementRoutine(timeToHold));
}

void Actor_PlayerMovement::CancelPauseMovement() {
    if (pauseMovementRoutine_) StopCoroutine(pauseMovementRoutine_);
    pauseMovementRoutine_ = engine::Coroutine();
}

// The timer counts the elapsed share of the pause, from 0 to 1. The body runs before the test, so
// a time of zero or less still overrides once, and the branch avoids dividing by it. Passing the
// current angles back keeps the view where it is.
engine::Routine Actor_PlayerMovement::PauseMovementRoutine(float timeToHold) {
    float timer = 0.0f;
    do {
        timer += timeToHold > 0.0f ? engine::Time::deltaTime() / timeToHold : 1.0f;
        if (auto* y = _yawRotator.get()) OverridePosition(y->position(), currentYaw_, currentPitch_);
        co_await engine::WaitNextFrame{};
    } while (timer < 1.0f);
    // Clears the handle, so a later start or cancel has no finished routine to stop.
    pauseMovementRoutine_ = engine::Coroutine();
}
