/*
 * Walks an actor along a navigation mesh path and turns it, driven by one update per frame.
 * PathfindToPoint stores the target and plans the corners, while the separate flag moving decides
 * whether the update follows them. Each update moves first, then tests arrival, then turns, so the
 * last two work from the new position. A corner that begins a doorway hands the position to a
 * coroutine; _movingThroughDoor then holds back corner following and leaves the yaw to the
 * coroutine, which replans at the end. Speed and yaw point are public fields that callers may
 * write between updates.
 */
#include "ai/older/actor_pathfinding.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "ai/navigation/pathing.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "engine/render/debug_lines.h"
#include "world/doors/interactable_door.h"

ENGINE_REGISTER_TYPE(Actor_Pathfinding);

void Actor_Pathfinding::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_defaultMoveSpeed", _defaultMoveSpeed);
    a("_cornerThreshold", _cornerThreshold);
    a("_yawRotationTime", _yawRotationTime);
    a("_updateYawRotation", _updateYawRotation);
    a("_destinationCheckThreshold", _destinationCheckThreshold);
    a("_stopAtDestination", _stopAtDestination);
    a("_targetPositionIndicator", _targetPositionIndicator);
    a("_timeSinceMovementThreshold", _timeSinceMovementThreshold);
    a("_noMovementDistanceThreshold", _noMovementDistanceThreshold);
}

void Actor_Pathfinding::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    Pathing::pathingRecalculatedEvent().AddListener(this, &Actor_Pathfinding::PathingRecalculatedReceived);
}

void Actor_Pathfinding::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    InitializeNavmeshSettings();
    _lastPosition = transform()->position();
    _moveSpeed = _defaultMoveSpeed;
    const glm::vec3 forward = transform()->forward();
    // Yaw runs from +z towards +x: forward (0, 0, 1) gives 0 degrees and (1, 0, 0) gives 90.
    // Current and target yaw start equal, with the yaw point straight ahead, so the first turn
    // does not swing the actor away from its placed facing.
    _currentYawRotation = _targetYawRotation = glm::degrees(std::atan2(forward.x, forward.z));
    _targetYawPosition = transform()->position() + glm::vec3(forward.x, 0.0f, forward.z);
    if (auto* indicator = _targetPositionIndicator.get()) indicator->SetActive(actor && actor->_debug);
}

void Actor_Pathfinding::InitializeNavmeshSettings() {
    _path = engine::NavMeshPath();
    _currentCornerIndex = 0;
}

// The corner index must return to 0 with each new path, because an index into the old one would
// skip corners. If planning yields no corners, MoveOnPath falls back to the actor's own position
// and it stands still.
void Actor_Pathfinding::PathfindToPoint(const glm::vec3& position) {
    _targetPosition = position;
    engine::NavMesh::CalculatePath(transform()->position(), position, engine::NavMesh::kAllAreas, _path);
    _currentCornerIndex = 0;
}

// Replans from where the actor is now to the same target. moving is left alone, so a standing
// actor stays standing.
void Actor_Pathfinding::PathingRecalculatedReceived() {
    if (!gameObject()) return;
    PathfindToPoint(_targetPosition);
}

// The override is cleared at the end of every update, so a caller has to repeat it each frame.
// moving stays true afterwards: without StopMoving the actor goes back to its planned path.
void Actor_Pathfinding::OverrideTargetMovement(const glm::vec3& position) {
    _overrideTargetPosition = position;
    _isOverridingMovement = true;
    moving = true;
}

void Actor_Pathfinding::UpdateBehaviour() {
    ActorBehaviour::UpdateBehaviour();
    currentRotationSpeed = 0.0f;
    if (moving) {
        if (_isOverridingMovement)
            MoveTowardsTarget();
        else
            MoveOnPath();
        // Arrival is measured against the planned target even during an override. It is refreshed
        // only while moving, so a stopped actor keeps its last result.
        CheckDestinationDistance(_targetPosition);
    }
    if (_updateYawRotation) YawRotation(_targetYawPosition);
    if (actor && actor->_debug) {
        if (auto* indicator = _targetPositionIndicator.get())
            indicator->transform()->setPosition(_targetPosition + glm::vec3(0.0f, 1.0f, 0.0f));
        DrawPath();
    }
    _isOverridingMovement = false;
}

void Actor_Pathfinding::DrawPath() const {
    engine::DebugLines::Point(_targetPosition, engine::DebugLines::kGreen, 0.5f);
    const auto& corners = _path.corners();
    // Comparing i + 1 keeps an empty path out of the loop, where size() - 1 would wrap to a huge
    // unsigned number.
    for (size_t i = 0; i + 1 < corners.size(); ++i)
        engine::DebugLines::Line(corners[i], corners[i + 1],
                                 i % 2 == 0 ? engine::DebugLines::kRed : engine::DebugLines::kYellow);
}

void Actor_Pathfinding::MoveOnPath() {
    const glm::vec3 here = transform()->position();
    const auto& corners = _path.corners();
    const int count = static_cast<int>(corners.size());
    // The search starts at the current corner but may match a later one: with index 1 and corner 2
    // within the threshold, the index becomes 3 and corner 1 is dropped.
    for (int i = std::max(_currentCornerIndex, 0); i < count; ++i) {
        if (glm::distance(corners[i], here) < _cornerThreshold) {
            _currentCornerIndex = i + 1;
            // Asked where the passed corner stands: the lookup wants the link's very start, which
            // the actor itself, passing at 0.1 m, would often miss and slide through the door.
            bool reverse = false;
            if (auto* door = Pathing::GetCurrentDoor(reverse, corners[i], _path))
                BeginDoorRoutine(door, reverse);
            break;
        }
    }
    // Past the last corner the step target is the actor's own position, which MoveStraight ignores
    // and YawRotation treats as no new aim.
    const glm::vec3 stepTarget = _currentCornerIndex < count ? corners[_currentCornerIndex] : here;
    if (!_movingThroughDoor) MoveStraight(stepTarget);
    // Path following replaces a yaw point set by a caller until the previous update has found the
    // actor within range; from then on the caller's point stands.
    if (_updateYawRotation && !withinDestinationRange) _targetYawPosition = stepTarget;
}

void Actor_Pathfinding::MoveTowardsTarget() {
    MoveStraight(_overrideTargetPosition);
}

void Actor_Pathfinding::MoveStraight(const glm::vec3& target) {
    const glm::vec3 here = transform()->position();
    const glm::vec3 delta = target - here;
    const float length = glm::length(delta);
    const float step = engine::Time::deltaTime() * _moveSpeed;
    if (!(length > 0.0f)) return;
    // Landing exactly on a target nearer than one step prevents overshooting and circling a
    // corner. At speed 2 and a 0.02 s frame the step is 0.04 m, so 0.03 m left ends on the target.
    // A negative speed counts as 0.
    transform()->setPosition(length <= step ? target : here + delta / length * std::max(step, 0.0f));
}

void Actor_Pathfinding::CheckDestinationDistance(const glm::vec3& target) {
    withinDestinationRange = false;
    if (glm::distance(transform()->position(), target) < _destinationCheckThreshold) {
        withinDestinationRange = true;
        if (_stopAtDestination) moving = false;
    }
}

void Actor_Pathfinding::YawRotation(const glm::vec3& target) {
    glm::vec3 direction = target - transform()->position();
    direction.y = 0.0f;
    float targetYaw = _targetYawRotation;
    if (!_movingThroughDoor) {
        // Facing its own position leaves the yaw where it was aiming.
        if (glm::length(direction) > 1e-6f) {
            direction = glm::normalize(direction);
            targetYaw = glm::degrees(std::atan2(direction.x, direction.z));
        }
        _targetYawRotation = targetYaw;
    }
    _previousYaRotation = _currentYawRotation;
    // The angle version takes the short way round: from 350 to 10 degrees it turns 20 forward, not
    // 340 back.
    _currentYawRotation =
        engine::Mathf::SmoothDampAngle(_currentYawRotation, targetYaw, _currentYawRotationVelocity,
                                       _yawRotationTime, engine::Mathf::Infinity, engine::Time::deltaTime());
    currentRotationSpeed = _previousYaRotation - _currentYawRotation;
    transform()->setLocalRotation(engine::Quat::Euler(0.0f, _currentYawRotation, 0.0f));
}

void Actor_Pathfinding::CheckForNoMovement() {
    const glm::vec3 here = transform()->position();
    _noMovementDistanceBuffer = glm::distance(_lastPosition, here);
    if (_noMovementDistanceBuffer < _noMovementDistanceThreshold)
        _timeSinceMovement += engine::Time::deltaTime();
    else
        _timeSinceMovement = 0.0f;
    // The timer is not reset here, so the event repeats on each call until one measures a large
    // enough move.
    if (_timeSinceMovement > _timeSinceMovementThreshold) noMovementEvent.Invoke();
    _lastPosition = here;
}

void Actor_Pathfinding::BeginDoorRoutine(Interactable_Door* door, bool reverse) {
    if (_movingThroughDoor || !door) return;
    _doorRoutine = StartCoroutine(DoorRoutine(engine::Ref<Interactable_Door>(door), reverse));
}

// Carries the actor over the link by writing its position directly, so StopMoving does not
// interrupt a crossing. The flag set first keeps BeginDoorRoutine from starting a second one.
engine::Routine Actor_Pathfinding::DoorRoutine(engine::Ref<Interactable_Door> door, bool reverse) {
    _movingThroughDoor = true;
    passThroughDoorEvent.Invoke();
    if (auto* d = door.get()) {
        if (!d->open) d->TryToOpen();
        d->BeginAIPassThrough();
    }
    float t = 0.0f;
    for (;;) {
        auto* d = door.get();
        auto* link = d ? d->pathfindingLink() : nullptr;
        // A door destroyed mid-way leaves the actor where it got to.
        if (!link || t >= 1.0f) break;
        t += engine::Time::deltaTime();
        const glm::vec3 from = reverse ? link->endPosition() : link->startPosition();
        const glm::vec3 to = reverse ? link->startPosition() : link->endPosition();
        // t counts seconds and is also the fraction covered, so a longer link is crossed faster.
        // The cap at 1 keeps a long last frame from overshooting the end.
        transform()->setPosition(glm::mix(from, to, std::min(t, 1.0f)));
        const glm::vec3 doorForward = d->rootObject()->forward();
        _targetYawRotation =
            glm::degrees(std::atan2(doorForward.x, doorForward.z)) + (reverse ? 180.0f : 0.0f);
        co_await engine::WaitNextFrame{};
    }
    if (auto* d = door.get()) d->EndAIPassThrough();
    _movingThroughDoor = false;
    // The crossing moved the actor away from the old corners, so the path is planned again from
    // its present place.
    PathfindToPoint(_targetPosition);
}
