/*
 * Publishes the actor handed to the player's behaviour as the shared player handle, and registers
 * Reset to clear it again.
 */
#include "actors/framework/actor_player.h"

#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Player);
ENGINE_REGISTER_TYPE(Actor_Action);

namespace {
const engine::StaticResetRegistrar g_reset("Actor_Player", &Actor_Player::Reset);
}

void Actor_Player::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    player = newActor;
}
