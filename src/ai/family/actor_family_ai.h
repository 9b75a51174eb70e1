#pragma once
// A slimed family member's brain: a per-frame state machine on a navigation agent of its own.
// Revealed by a searched piece of furniture, the member bursts out, screams (a noise the monster
// may hear), runs between patrol points while the player is near, cowers once the player has
// stayed away, and is sucked up when the vacuuming completes. No activity gate: it runs in every
// frame whatever the game state. It crosses doors on their links like the monster.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "ai/navigation/door_link_crossing.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

class Actor_FamilyMember;
class Vacuumable_SlimeFam;

class Actor_FamilyAI : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilyAI, ActorBehaviour)
  public:
    enum class FamilyState {
        SpawningFromObject = 0,
        Screaming = 1,
        RunningAway = 2,
        Cowering = 3,
        SuckingUp = 4,
    };
    class FamilyStateEvent : public Orvak::Common::Utility::SecureEvent<FamilyState> {};

    static constexpr float kRunDistance = 7.0f;     // runs while the player is within this
    static constexpr float kCowerDelay = 5.0f;      // cowers after this long away
    static constexpr float kRouseDistance = 3.0f;   // a cowering member runs again under this
    static constexpr float kVerticalWeight = 3.0f;  // a floor up counts three times
    static constexpr float kScreamNoise = 15.0f;
    static constexpr float kCaughtIgnoreTime = 7.5f;

    // Editor settings.
    engine::Ref<engine::NavMeshAgent> _navMeshAgent;
    engine::Ref<engine::Transform> _mesh;
    engine::AnimationCurve _spawnHeightCurve;
    engine::AnimationCurve _spawnScaleCurve;
    glm::vec3 _spawnScale{1.0f};
    engine::Ref<Vacuumable_SlimeFam> _vacuumable;
    // Run speed with none .. with all seven members collected.
    glm::vec2 _speedRange{2.0f, 5.0f};
    float _spawnLength = 0.5f;
    float _screamLength = 2.0f;

    // Raised on every state entry, also when a state is entered again.
    FamilyStateEvent changeStateEvent;

    FamilyState currentState() const { return currentState_; }
    engine::NavMeshAgent* navMeshAgent() const { return _navMeshAgent.get(); }
    engine::Transform* currentRunPoint() const { return _currentRunPoint.get(); }
    float timeAwayFromPlayer() const { return _timeAwayFromPlayer; }
    float ignorePlayerTimer() const { return _ignorePlayerTimer; }
    bool onNavmeshLink() const { return crossing_.onNavmeshLink(); }
    // Set once a searched object has released the member.
    bool spawned() const { return spawned_; }
    glm::vec3 spawnStart() const { return _spawnStartPos; }
    glm::vec3 spawnEnd() const { return _spawnEndPos; }

    // A searched object at `objectPosition` releases the member towards `spawnEndPosition`.
    void SpawnFamilyMember(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition);
    void ChangeState(FamilyState newState);
    // The next point to run to; null without a patrol graph or a linked point.
    engine::Transform* PickNewRunPoint();
    // Raises `familySpawnEvent` with this member's data.
    void TriggerSpawnFamilyGameEvent();

    // Listeners.
    void PlayerCaughtReceived();
    void VacuumComplete();

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    static const char* StateName(FamilyState state);

  private:
    Actor* player() const;
    glm::vec3 agentPosition() const;
    // Player − member with the vertical weighted; a far distance without a player.
    float WeightedPlayerDistance() const;
    void MoveBody(float dt);
    void RunState(float dt);
    float SpawnProgress() const;

    FamilyState currentState_ = FamilyState::SpawningFromObject;
    bool spawned_ = false;
    engine::NavMeshPath _currentPath;
    DoorLinkCrossing crossing_;
    engine::Ref<Actor_FamilyMember> _familyMember;

    glm::vec3 _positionVelocity{0.0f};
    float _currentAngle = 0.0f;
    float _targetAngle = 0.0f;
    float _angleVelocity = 0.0f;

    float _spawnTimer = 0.0f;
    glm::vec3 _spawnStartPos{0.0f};
    glm::vec3 _spawnEndPos{0.0f};
    float _screamTimer = 0.0f;
    engine::Ref<engine::Transform> _currentRunPoint;
    float _timeAwayFromPlayer = 0.0f;
    float _ignorePlayerTimer = 0.0f;
    bool loggedNoRunPoint_ = false;
};
