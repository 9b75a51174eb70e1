/*
 * Looks up the path follower for the animation classes built on it, which must call this
 * AssignActorReferences before they use _pathfinding.
 */
#include "ai/older/actor_animation.h"

#include "ai/older/actor_pathfinding.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Animation);

void Actor_Animation::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_animator", _animator);
}

void Actor_Animation::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    _pathfinding = GetBehaviour<Actor_Pathfinding>();
}
