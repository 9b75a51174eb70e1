#pragma once
// The state base of the older creature generation: a per-frame state machine whose states are
// frame-spanning routines, with the sibling senses and path follower. A state change stops the
// running routine, chooses the new one, stores the state, announces it and starts the routine
// (whose first step runs at once). A step that changes the state still runs to its end, so of
// two changes in one step the later wins.
#include <string_view>

#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/character_controller.h"
#include "world/interactables/position_data.h"

class Actor_Hearing;
class Actor_Pathfinding;
class Actor_Sight;
class Room;

class Actor_AI_Base : public ActorBehaviour {
    ENGINE_TYPE(Actor_AI_Base, ActorBehaviour)
  public:
    enum class ActorState {
        Spawning = 0,
        Approaching = 1,
        Fleeing = 2,
        Escaping = 3,
        Hiding = 4,
        Vacuuming = 5,
        Pursuing = 6,
        Eating = 7,
        Catching = 8,
        Scanning = 9,
        Investigating = 10,
        Patrolling = 11,
        Retreating = 12,
        Wandering = 13,
        Collecting = 14,
    };
    static std::string_view StateName(ActorState state);
    // Changes nested deeper than this (a state whose first step enters a state whose first step
    // enters...) wait for the next frame instead of recursing without end.
    static constexpr int kMaxNestedStateChanges = 8;

    bool _debug = false;
    ActorState debugStartState = ActorState::Spawning;

    Orvak::Common::Utility::SecureEvent<ActorState> stateChangedEvent;
    ActorState currentState = ActorState::Spawning;

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    virtual void ChangeState(ActorState newState);
    virtual void StopCurrentState();
    virtual void TeleportToPosition(const glm::vec3& newPosition, float angle);
    virtual void TeleportToPosition(const PositionData& newPositionData);
    // The room at the centre of the controller's bounds (the actor's position without one).
    Room* GetRoom() const;

    Actor_Pathfinding* pathfinding() const;
    Actor_Sight* sight() const;
    Actor_Hearing* hearing() const;
    float timer() const { return _timer; }
    const glm::vec3& targetLastKnownPosition() const { return _targetLastKnownPosition; }
    bool stateRoutineRunning() const { return _currentStateRoutine.running(); }
    // "<object name>", for log lines.
    std::string ObjectName() const;

    void Serialize(engine::Archive& a) override;

  protected:
    // The routine of a state; none for states this brain has no routine for.
    virtual engine::Routine StateRoutine(ActorState state);
    // The navigation mesh point within `radius` of `p`, or `p` itself.
    static glm::vec3 GetNearestNavMeshPoint(const glm::vec3& p, float radius);
    // Up to 30 tries at a mesh point near `center` + a random point of the ball of `range`.
    static bool RandomPoint(const glm::vec3& center, float range, glm::vec3& result);
    glm::vec3 position() const;
    // Moves `_timer` toward -1 by this frame's time.
    void CountDown();

    engine::Ref<Actor_Pathfinding> _pathfinding;
    engine::Ref<Actor_Sight> _sight;
    engine::Ref<Actor_Hearing> _hearing;
    engine::Coroutine _currentStateRoutine;
    engine::Ref<engine::CharacterController> _controller;
    glm::vec3 _targetLastKnownPosition{0.0f};
    float _timer = 0.0f;

  private:
    engine::Routine DeferredStateChange(ActorState state);
    int _stateChangeDepth = 0;
};
