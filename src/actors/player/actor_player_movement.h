#pragma once
// Walks the player with a character controller, keeps it on the ground, turns the view by yaw
// and pitch, and places or holds the player for whatever must (teleports, look-at, cinematics).
// There is no jumping: the jump settings have no effect.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/raycast_hit.h"

class Actor_Hide;
class Actor_Input;
class Actor_Teleport;

class Actor_PlayerMovement : public ActorBehaviour {
    ENGINE_TYPE(Actor_PlayerMovement, ActorBehaviour)
  public:
    static constexpr float kMaxPitch = 85.0f;
    static constexpr float kGroundAcceleration = 75.0f;  // per physics step length
    static constexpr float kAirAcceleration = 30.0f;
    static constexpr float kGravity = 9.8f;
    static constexpr float kTerminalSpeed = 30.0f;
    static constexpr float kGroundedFallSpeed = 1.0f;

    // The effective top speeds: x sideways, y forward and backward; the new shoes and the held
    // object multiply in.
    glm::vec2 runSpeed() const;
    glm::vec2 rotationSpeed() const { return _rotationSpeed; }
    engine::Transform* yawRotator() const { return _yawRotator.get(); }
    engine::Transform* pitchRotator() const { return _pitchRotator.get(); }
    engine::CharacterController* characterController() const { return _characterController.get(); }
    bool grounded() const { return grounded_; }
    float currentYaw() const { return currentYaw_; }
    float currentPitch() const { return currentPitch_; }
    glm::vec3 currentVelocity() const { return currentVelocity_; }
    const engine::RaycastHit& groundedHit() const { return groundedHit_; }

    bool CanMove() const;
    void OverridePosition(const glm::vec3& position);
    void OverridePosition(const glm::vec3& position, float yawAngle, float pitchAngle);
    void OverrideRotation(float yawAngle, float pitchAngle);
    void TeleportReceived(glm::vec3 position, float yawAngle);
    void StartPauseMovement(float timeToHold);
    void CancelPauseMovement();
    bool movementPaused() const { return pauseMovementRoutine_.running(); }

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::CharacterController> _characterController;
    engine::Ref<engine::Transform> _yawRotator;
    engine::Ref<engine::Transform> _pitchRotator;
    glm::vec2 _runSpeed{3.0f, 4.0f};
    glm::vec2 _rotationSpeed{150.0f, 120.0f};
    float _jumpHeight = 0.0f;
    float _jumpQueueLength = 0.0f;

  private:
    void GroundCheck();
    void MovementStep();
    void RotationStep();
    engine::Routine PauseMovementRoutine(float timeToHold);

    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_Hide> hide_;
    engine::Ref<Actor_Teleport> teleport_;
    float currentYaw_ = 0.0f;
    float currentPitch_ = 0.0f;
    engine::RaycastHit groundedHit_;
    glm::vec3 currentVelocity_{0.0f};
    bool movementOverridden_ = false;
    bool rotationOverridden_ = false;
    bool grounded_ = false;
    engine::Coroutine pauseMovementRoutine_;
};
