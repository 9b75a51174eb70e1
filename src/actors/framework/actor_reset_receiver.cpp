/*
 * Subscribes to the game event during initialisation and forwards each raise to resetEvent,
 * ignoring the event's payload; with no event assigned, nothing is subscribed.
 */
#include "actors/framework/actor_reset_receiver.h"

#include "engine/core/type_registry.h"

using Orvak::Common::GameEvents::GameEventInfo;

ENGINE_REGISTER_TYPE(Actor_ResetReceiver);

void Actor_ResetReceiver::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    if (gameEvent) gameEvent->AddListener(this, &Actor_ResetReceiver::ReceiveEvent);
}

void Actor_ResetReceiver::ReceiveEvent(const GameEventInfo&) {
    resetEvent.Invoke();
}

void Actor_ResetReceiver::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("gameEvent", gameEvent);
}
