#pragma once
// One part of an actor (movement, camera, sound, a brain...). The actor, not the engine, ticks it,
// so the order of an entity's parts is fixed by data.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Actor;

class ActorBehaviour : public engine::Behaviour {
    ENGINE_TYPE(ActorBehaviour, engine::Behaviour)
  public:
    engine::Ref<Actor> actor;
    bool initialized = false;

    virtual void InitializeBehaviour(Actor* newActor);
    // Runs at least twice when the actor is created and again after every module change: it
    // must be repeatable (look siblings up again, subscribe again; events refuse duplicates).
    virtual void AssignActorReferences(Actor* newActor);
    virtual void UpdateBehaviour() {}
    virtual void LateUpdateBehaviour() {}
    virtual void FixedUpdateBehaviour() {}
    virtual void TerminateBehaviour() {}

  protected:
    template <class T>
    T* GetBehaviour() const;
};

#include "actors/framework/actor.h"

template <class T>
T* ActorBehaviour::GetBehaviour() const {
    return actor ? actor->GetBehaviour<T>() : nullptr;
}
