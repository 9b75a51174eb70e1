#pragma once
// The small base of the older monster's animation: its animator and the path follower.
#include "actors/framework/actor_behaviour.h"
#include "engine/animation/animator.h"

class Actor_Pathfinding;

class Actor_Animation : public ActorBehaviour {
    ENGINE_TYPE(Actor_Animation, ActorBehaviour)
  public:
    engine::Ref<engine::Animator> _animator;

    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

  protected:
    engine::Ref<Actor_Pathfinding> _pathfinding;
};
