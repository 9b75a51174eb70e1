#pragma once
#include "actors/framework/actor_behaviour.h"

// Marks the player's actor; every subsystem reaches the player through `player`.
class Actor_Player : public ActorBehaviour {
    ENGINE_TYPE(Actor_Player, ActorBehaviour)
  public:
    // A handle: it reads as null once the player's scene is unloaded, never dangling.
    static inline engine::Ref<Actor> player;

    void AssignActorReferences(Actor* newActor) override;
    static void Reset() { player = nullptr; }
};

// An empty behaviour type.
class Actor_Action : public ActorBehaviour {
    ENGINE_TYPE(Actor_Action, ActorBehaviour)
};
