/*
 * Teleports an actor when a game event is raised, then tells its own listeners.
 * AssignActorReferences caches the actor's character controller, InitializeBehaviour subscribes to
 * the event, and ReceiveEvent reads the destination from the event's payload and moves the actor
 * there.
 */
#include "actors/framework/actor_spawn_receiver.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

using Orvak::Common::GameEvents::GameEventInfo;

ENGINE_REGISTER_TYPE(Actor_SpawnReceiver);

void Actor_SpawnReceiver::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("gameEvent", gameEvent);
}

void Actor_SpawnReceiver::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    controller = newActor ? newActor->GetComponent<engine::CharacterController>() : nullptr;
}

void Actor_SpawnReceiver::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (gameEvent) gameEvent->AddListener(this, &Actor_SpawnReceiver::ReceiveEvent);
}

void Actor_SpawnReceiver::ReceiveEvent(const GameEventInfo& info) {
    auto* spawn = info.GetObject<engine::GameObject>("SpawnPosition");
    // Without a controller or an actor the move is skipped silently; the warning is kept for an
    // event that lacks its destination.
    if (controller && actor) {
        if (spawn) {
            // The controller would overwrite a position set while it is enabled.
            controller->setEnabled(false);
            actor->transform()->SetPositionAndRotation(spawn->transform()->position(),
                                                       spawn->transform()->rotation());
            controller->setEnabled(true);
        } else {
            engine::Log::Warning("Actor_SpawnReceiver on \"{}\": the event carries no \"SpawnPosition\"",
                                 actor->gameObject()->name());
        }
    }
    // Raised on every path, so listeners also hear of an event that moved nothing.
    spawnEvent.Invoke();
}
