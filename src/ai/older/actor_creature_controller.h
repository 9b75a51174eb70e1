#pragma once
// The leg stepper as a behaviour of the older monster, fed by its path follower's speed and
// turning. It moves nothing itself.
#include "actors/framework/actor_behaviour.h"
#include "ai/older/creature_gait.h"

class Actor_MonsterAIOld;
class Actor_Pathfinding;

class Actor_CreatureController : public ActorBehaviour {
    ENGINE_TYPE(Actor_CreatureController, ActorBehaviour)
  public:
    CreatureGait gait;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_MonsterAIOld> _ai;  // not read
    engine::Ref<Actor_Pathfinding> _pathfinding;
};
