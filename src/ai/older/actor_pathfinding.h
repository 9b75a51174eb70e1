#pragma once
// The older creatures' path follower: no navigation agent. It asks the navigation mesh for a
// path, moves the actor straight from corner to corner at its speed, turns it toward a yaw
// target, reports arrival, and carries it across a door's doorway link in one second (opening
// a closed door, marking the crossing). A door is looked up where a passed corner stands, so
// the crossing starts at the link itself whatever the speed.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/nav/nav_mesh.h"

class Interactable_Door;

class Actor_Pathfinding : public ActorBehaviour {
    ENGINE_TYPE(Actor_Pathfinding, ActorBehaviour)
  public:
    float _defaultMoveSpeed = 2.0f;
    float _cornerThreshold = 0.1f;
    float _yawRotationTime = 0.1f;
    bool _updateYawRotation = true;
    float _destinationCheckThreshold = 0.1f;
    bool _stopAtDestination = false;
    engine::Ref<engine::GameObject> _targetPositionIndicator;
    float _timeSinceMovementThreshold = 0.67f;
    float _noMovementDistanceThreshold = 0.5f;

    Orvak::Common::Utility::SecureEvent<> noMovementEvent;
    Orvak::Common::Utility::SecureEvent<> passThroughDoorEvent;

    bool moving = false;
    bool withinDestinationRange = false;
    float currentVelocity = 0.0f;  // nothing writes it
    // This frame's yaw change in degrees (previous minus current); 0 when no turn ran.
    float currentRotationSpeed = 0.0f;
    // The point the actor turns toward (the brains write it directly).
    glm::vec3 _targetYawPosition{0.0f};
    // The current speed; the brains write it directly.
    float _moveSpeed = 2.0f;

    float moveSpeed() const { return _moveSpeed; }
    const engine::NavMeshPath& path() const { return _path; }
    const glm::vec3& targetPosition() const { return _targetPosition; }
    int currentCornerIndex() const { return _currentCornerIndex; }
    bool movingThroughDoor() const { return _movingThroughDoor; }
    float currentYaw() const { return _currentYawRotation; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void BeginMoving() { moving = true; }
    void StopMoving() { moving = false; }
    void AdjustMoveSpeed(float newSpeed) { _moveSpeed = newSpeed; }
    // Plans a path to `position`; it does not start moving.
    void PathfindToPoint(const glm::vec3& position);
    void PathingRecalculatedReceived();
    // Moves straight to `position` this frame only.
    void OverrideTargetMovement(const glm::vec3& position);
    void SetYawTargetPosition(const glm::vec3& position) { _targetYawPosition = position; }
    void CheckForNoMovement();
    void BeginDoorRoutine(Interactable_Door* door, bool reverse);

  private:
    void InitializeNavmeshSettings();
    void DrawPath() const;
    void MoveOnPath();
    void MoveTowardsTarget();
    void MoveStraight(const glm::vec3& target);
    void CheckDestinationDistance(const glm::vec3& target);
    void YawRotation(const glm::vec3& target);
    engine::Routine DoorRoutine(engine::Ref<Interactable_Door> door, bool reverse);

    glm::vec3 _targetPosition{0.0f};
    // Made with the behaviour, so a rebuild before initialisation finds it.
    engine::NavMeshPath _path;
    int _currentCornerIndex = 0;
    bool _movingThroughDoor = false;
    engine::Coroutine _doorRoutine;
    bool _isOverridingMovement = false;
    glm::vec3 _overrideTargetPosition{0.0f};
    float _targetYawRotation = 0.0f;
    float _currentYawRotation = 0.0f;
    float _currentYawRotationVelocity = 0.0f;
    float _previousYaRotation = 0.0f;
    float _timeSinceMovement = 0.0f;
    float _noMovementDistanceBuffer = 0.0f;
    glm::vec3 _lastPosition{0.0f};
};
