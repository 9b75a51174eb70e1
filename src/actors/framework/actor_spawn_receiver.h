/*
 * Joins a game event to a move of the actor and an outgoing spawnEvent. The controller is looked
 * up from the assigned actor rather than loaded with the data, and gameEvent has to be set before
 * InitializeBehaviour, which does the subscribing.
 */
#pragma once
#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_info.h"
#include "common/utility/secure_event.h"
#include "engine/physics/character_controller.h"

// Places its actor at the "SpawnPosition" object of its designer-chosen game event.
class Actor_SpawnReceiver : public ActorBehaviour {
    ENGINE_TYPE(Actor_SpawnReceiver, ActorBehaviour)
  public:
    engine::Ref<Orvak::Common::GameEvents::GameEventData> gameEvent;
    engine::Ref<engine::CharacterController> controller;
    Orvak::Common::Utility::SecureEvent<> spawnEvent;

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void ReceiveEvent(const Orvak::Common::GameEvents::GameEventInfo& info);
    void Serialize(engine::Archive& a) override;
};
