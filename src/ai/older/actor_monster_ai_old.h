#pragma once
// The older monster's brain: eleven state routines that spawn out of an object, approach,
// patrol and scan rooms, pursue the player on sight, eat cupcake bait, catch and retreat to a
// vent. It is started only by the older spawn and hide events, the player-caught game event or
// its debug start state. Each state reads the current phase's data afresh.
#include <vector>

#include "ai/older/actor_ai_base.h"
#include "ai/older/monster_spawning.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset.h"

class Actor_Catch;
class Actor_EatCupcake;
class Actor_Hide;
class Actor_Transformation;
class MonsterPhaseData;

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class Actor_MonsterAIOld : public Actor_AI_Base {
    ENGINE_TYPE(Actor_MonsterAIOld, Actor_AI_Base)
  public:
    using Triggers = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;

    engine::Ref<PositionData> _spawnLocation;
    engine::Ref<PositionData> _hidingPosition;
    std::vector<engine::Ref<MonsterPhaseData>> _monsterPhaseData;
    std::vector<engine::Ref<PositionData>> _randomPatrolPositions;
    Triggers _scareTriggers;
    Triggers _hideTriggers;
    // Carried, not read: the states read the phase data.
    float _basePatrolDuration = 0.0f, _basePatrolMoveSpeed = 0.0f, _patrolChangeRoomProbability = 0.0f,
          _basePursuitTimeout = 0.0f, _basePursuitMoveSpeed = 0.0f, _baseScanningDuration = 0.0f,
          _baseScanningMoveSpeed = 0.0f, _scanningContinueProbability = 0.0f,
          _baseInvestigatingDuration = 0.0f, _baseInvestigationMoveSpeed = 0.0f,
          _investigatingContinueProbability = 0.0f;

    Orvak::Common::Utility::SecureEvent<> cupcakeReachedEvent;
    Orvak::Common::Utility::SecureEvent<glm::vec3> ventEscapeEvent;
    Orvak::Common::Utility::SecureEvent<> catchEvent;

    int monsterPhaseIndex = 0;
    bool hasScared = false;
    // The rolls of the continue probability, uniform in 0..1 (tests fix them).
    float (*_roll)() = nullptr;

    // None when the data sets none.
    const PositionData* hidingPosition() const { return _hidingPosition.get(); }
    // The entry at `monsterPhaseIndex`, the last one past the list; none without data.
    MonsterPhaseData* currentMonsterPhaseData() const;

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void ChangeState(ActorState newState) override;
    void Serialize(engine::Archive& a) override;

    void SpawnMonsterReceived(MonsterSpawning::SpawnType type);
    void HideMonsterReceived();
    void PlayerCaughtReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    void ChangeMonsterPhaseReceived(int newPhaseIndex);
    void NoMovementReceived();

    void PatrolSensorCheck();
    void PursuitSensorCheck();
    glm::vec3 GetNewPatrolPosition();
    using Actor_AI_Base::GetNearestNavMeshPoint;
    using Actor_AI_Base::RandomPoint;
    void MonsterDebug() const;

  protected:
    engine::Routine StateRoutine(ActorState state) override;

  private:
    engine::Routine State_Spawning();
    engine::Routine State_Approaching();
    engine::Routine State_Hiding();
    engine::Routine State_Pursuing();
    engine::Routine State_Eating();
    engine::Routine State_Catching();
    engine::Routine State_Scanning();
    engine::Routine State_Investigating();
    engine::Routine State_Patrolling();
    engine::Routine State_Retreating();
    engine::Routine State_Wandering();

    // Path follower calls; nothing moves without a follower.
    void GoTo(const glm::vec3& p);
    void StartMoving();
    void Stop();
    void SetSpeed(float speed);
    void SetYawTarget(const glm::vec3& p);
    bool WithinDestinationRange() const;
    float Roll() const;

    // The player's position; the monster's own without a player.
    glm::vec3 PlayerPosition() const;
    // A random patrol point of `room` or, without one, of `_randomPatrolPositions`; the
    // monster's own position when both are empty. `state` names the asking state in the log.
    glm::vec3 PatrolPositionIn(Room* room, const char* state);
    glm::vec3 RetreatPosition();
    void RunTriggers(const Triggers& triggers);

    engine::Ref<Actor_Catch> _catch;
    engine::Ref<Actor_EatCupcake> _cupcake;
    engine::Ref<Actor_Transformation> _transform;
    engine::Ref<Actor_Hide> _playerHide;
    engine::Ref<Room> _wanderRoom;
    int _loggedPhaseIndex = -1;
    bool _loggedNoPhaseData = false;
};
