#pragma once
// The monster's brain: a per-frame state machine that hides in the vents, comes out near the
// player, patrols, notices and charges the player, takes cupcake bait and catches. It moves a
// navigation agent on an object of its own; the monster follows the agent smoothly. The senses
// are in actor_monster_ai_senses.cpp.
#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "actors/player/actor_hide.h"
#include "ai/navigation/door_link_crossing.h"
#include "common/utility/secure_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"
#include "world/module_objects/vacuumable_quarb.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}
class Actor_Monster;
class MonsterPhaseData2;

class Actor_MonsterAI : public ActorBehaviour {
    ENGINE_TYPE(Actor_MonsterAI, ActorBehaviour)
  public:
    enum class MonsterState {
        Hidden = 0,
        SpawningFromObject = 1,
        PatrollingToPoint = 2,
        LookingAround = 3,
        SawPlayer = 4,
        Charging = 5,
        GoingToSound = 6,
        EatingPlayer = 7,
        GoingForCupcake = 8,
        EatingCupcake = 9,
        CupcakeDazed = 10,
        MovingToVent = 11,
        EnteringVent = 12,
        ExitingVent = 13,
    };
    class MonsterStateEvent : public Orvak::Common::Utility::SecureEvent<MonsterState> {};

    // What the brain reads of the player's hiding, the power-ups and the bait through systems
    // of their own. Tests fill them in; links left empty read the player's hiding behaviour, the
    // player's running ninja power-up and the cupcakes lying in the world.
    struct Links {
        using Hiding = Actor_Hide::HidingState;
        std::function<Hiding()> hidingState;
        // The exit point of the spot the player hides in; false without one.
        std::function<bool(glm::vec3&)> hidingExit;
        std::function<bool()> ninjaRunning;
        // The cupcakes lying in the world, in list order.
        std::function<std::vector<engine::GameObject*>()> cupcakes;
        std::function<void(engine::GameObject*)> prepareCupcakeForEating;
    };
    static Links& links();

    static constexpr float kFieldOfView = 80.0f;        // degrees either side
    static constexpr float kCloseSightDistance = 2.0f;  // noticed behind within this
    static constexpr float kEyeHeight = 1.5f;
    static constexpr float kPathRefresh = 0.333f;
    static constexpr float kCupcakeRange = 5.0f;
    static constexpr int kRecentPatrolPoints = 6;

    // Editor settings.
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Transform> _mesh;
    engine::AnimationCurve _spawnHeightCurve;
    engine::AnimationCurve _spawnScaleCurve;
    engine::AnimationCurve _ventScaleCurve;
    engine::Ref<Vacuumable_Quarb> _vacuumable;
    float _enterVentLength = 1.0f;
    float _exitVentLength = 0.333f;
    float _spawnLength = 0.55f;
    glm::vec2 _initialHideLength{55.0f, 75.0f};

    // Raised on every state entry, also when a state is entered again.
    MonsterStateEvent changeStateEvent;
    // The agent has reached the start of a link, door or not.
    Orvak::Common::Utility::SecureEvent<> enterDoorwayEvent;
    // The monster has eaten a cupcake.
    static Orvak::Common::Utility::SecureEvent<>& ateCupcakeEvent();

    MonsterState currentState() const { return currentState_; }
    // Set on the first patrol and never cleared: a searched object may release the monster only
    // from then on.
    bool hasPatrolled() const { return hasPatrolled_; }
    engine::NavMeshAgent* navMeshAgent() const { return _navMeshAgent.get(); }
    float angularVelocity() const { return _angleVelocity; }
    // The horizontal length of the pursuit path at its last refresh.
    float navmeshDistanceToPlayer() const { return navmeshDistanceToPlayer_; }
    float playerAwareness() const { return _playerAwareness; }
    float hideTimer() const { return _hideTimer; }
    float patrolTimer() const { return _patrolTimer; }
    float targetAngle() const { return _targetAngle; }
    bool onNavmeshLink() const { return crossing_.onNavmeshLink(); }
    engine::Transform* currentPatrolPoint() const { return _currentPatrolPoint.get(); }
    const std::vector<engine::Ref<engine::Transform>>& recentPatrolPoints() const {
        return _recentPatrolPoints;
    }
    bool hasHideVent() const { return hasHideVent_; }
    glm::vec3 hideVent() const { return _hideVent; }
    bool hasAppearVent() const { return hasAppearVent_; }
    glm::vec3 appearVent() const { return _appearVent; }
    glm::vec3 lastKnownPosition() const { return _lastKnownPosition; }
    bool playerIsInFOV() const { return _playerIsInFOV; }
    bool hasSightLineToPlayer() const { return _hasSightLineToPlayer; }
    bool awareOfPlayerInHideable() const { return _awareOfPlayerInHideable; }
    engine::GameObject* currentCupcake() const { return _currentCupcake.get(); }

    void ChangeState(MonsterState newState);
    // A searched object at `objectPosition` releases the monster towards `spawnEndPosition`.
    void SpawnMonster(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition);
    // The brain acts this frame (the gate).
    bool UpdateAIActive() const;

    // Choices, public for the tests and the benchmarks.
    engine::Transform* PickNewPatrolPoint();
    bool PickNewHideVent();
    bool PickNewAppearVent();

    // Senses (actor_monster_ai_senses.cpp).
    void GatherPlayerInfo();
    bool CheckForAlert(float dt);
    bool CheckForCloseProximityCatch();
    bool CheckForCupcake();
    void NoiseReceived(glm::vec3 position, float radius);

    // Listeners.
    void PlayerCaughtEndReceived();
    void StartCinematic4Received();
    void ExitStartingRoomReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    void ChangeMonsterPhaseReceived(MonsterPhaseData2* phase);
    void WakeMonsterReceived();

    // Bound to buttons and keys of the debug road.
    void DebugCancelHide();
    void DebugSummonMediumMonster();
    void DebugSummonLargeMonster();
    void DebugSummonFuriousMonster();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    static const char* StateName(MonsterState state);
    // A curve without keys reads as linear.
    static float EvaluateCurve(const engine::AnimationCurve& curve, float t);

  private:
    MonsterPhaseData2* phase() const;
    Links::Hiding PlayerHiding() const;
    bool HidingExit(glm::vec3& exit) const;
    Actor* player() const;
    glm::vec3 position() const;
    glm::vec3 agentPosition() const;
    glm::vec3 bodyForward() const;
    bool BeingVacuumed() const;
    bool PathComplete(const glm::vec3& from, const glm::vec3& to) const;
    bool Arrived() const;
    void SendAgentTo(const glm::vec3& target);
    void ClearPath();
    void PullAgentTo(const glm::vec3& target);
    // Progress 0..1 of a timer counting down from `length`; a length of 0 or less is done.
    static float Progress(float length, float timer);

    void MoveBody(float dt);
    void RunState(float dt);
    void RunCharging(float dt);
    void RunSawPlayer(float dt);
    void RunGoingForCupcake(float dt);
    void RunEatingCupcake(float dt);
    bool NearestMeshPoint(const glm::vec3& around, float radius, glm::vec3& point) const;
    void EnterHidden();
    void DebugSummon(int phaseIndex);

    MonsterState currentState_ = MonsterState::Hidden;
    bool hasPatrolled_ = false;
    engine::Ref<Actor_Monster> _monster;
    engine::NavMeshPath _currentPath;
    DoorLinkCrossing crossing_;

    glm::vec3 _positionVelocity{0.0f};
    float _currentAngle = 0.0f;
    float _targetAngle = 0.0f;
    float _angleVelocity = 0.0f;

    // Senses.
    float _distanceFromPlayer = 0.0f;
    bool _playerIsInFOV = false;
    bool _hasSightLineToPlayer = false;
    float _playerAwareness = 0.0f;
    bool _awareOfPlayerInHideable = false;
    bool _playerInHiding = false;
    float _sawPlayerTimer = 0.0f;
    glm::vec3 _lastKnownPosition{0.0f};
    float _pathfindingUpdateTimer = 0.0f;
    float _timeOutOfSight = 0.0f;
    float navmeshDistanceToPlayer_ = 0.0f;
    engine::Ref<engine::GameObject> _currentCupcake;
    float _dazedTimer = 0.0f;
    float _cupcakeTimer = 0.0f;

    bool _playerExitedStartingRoom = false;
    bool _initialHideOccurred = false;
    bool _cinematic4Initiated = false;

    glm::vec3 _hideVent{0.0f};
    // Where the walk to the hide vent counts as arrived: the vent, or the end of a path that
    // stops short of it.
    glm::vec3 hideVentGoal_{0.0f};
    bool hasHideVent_ = false;
    glm::vec3 _appearVent{0.0f};
    bool hasAppearVent_ = false;
    float _hideTimer = 0.0f;
    float _enterVentTimer = 0.0f;
    float _exitVentTimer = 0.0f;
    float _patrolTimer = 0.0f;
    float _lookingAroundTimer = 0.0f;
    bool _doubleLookAroundQueued = false;

    glm::vec3 _spawnStartPos{0.0f};
    glm::vec3 _spawnEndPos{0.0f};
    float _spawnTimer = 0.0f;

    engine::Ref<engine::Transform> _currentPatrolPoint;
    std::vector<engine::Ref<engine::Transform>> _recentPatrolPoints;

    glm::vec3 _eatingTargetPosition{0.0f};
    bool loggedNoPhase_ = false;
};
