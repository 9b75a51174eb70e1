/*
 * Registers the behaviour base type and ties a behaviour to its actor, setting the flag last.
 */
#include "actors/framework/actor_behaviour.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ActorBehaviour);

void ActorBehaviour::InitializeBehaviour(Actor* newActor) {
    AssignActorReferences(newActor);
    initialized = true;
}

void ActorBehaviour::AssignActorReferences(Actor* newActor) {
    actor = newActor;
}
