#pragma once
// The monster's brain: a per-frame state machine that hides in the vents, comes out near the
// player, patrols, notices and charges the player, takes cupcake bait and catches.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"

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

    // Raised on every state entry, also when a state is entered again.
    MonsterStateEvent changeStateEvent;
    Orvak::Common::Utility::SecureEvent<> enterDoorwayEvent;
    // The monster has eaten a cupcake.
    static Orvak::Common::Utility::SecureEvent<>& ateCupcakeEvent();

    MonsterState currentState() const { return currentState_; }
    // Set on the first patrol and never cleared: a searched object may release the monster only
    // from then on.
    bool hasPatrolled() const { return hasPatrolled_; }

    void ChangeState(MonsterState newState);
    // A searched object at `objectPosition` releases the monster towards `spawnEndPosition`.
    void SpawnMonster(const glm::vec3& objectPosition, const glm::vec3& spawnEndPosition);

    static const char* StateName(MonsterState state);

  private:
    MonsterState currentState_ = MonsterState::Hidden;
    bool hasPatrolled_ = false;
};
