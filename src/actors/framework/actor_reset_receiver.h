/*
 * Pairs an incoming game event with an outgoing one. InitializeBehaviour makes the connection, so
 * gameEvent has to be set before it runs, and changing gameEvent later does not move the
 * subscription.
 */
#pragma once
#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_info.h"
#include "common/utility/secure_event.h"

// Raises resetEvent when its designer-chosen game event is raised.
class Actor_ResetReceiver : public ActorBehaviour {
    ENGINE_TYPE(Actor_ResetReceiver, ActorBehaviour)
  public:
    engine::Ref<Orvak::Common::GameEvents::GameEventData> gameEvent;
    Orvak::Common::Utility::SecureEvent<> resetEvent;

    void InitializeBehaviour(Actor* newActor) override;
    void ReceiveEvent(const Orvak::Common::GameEvents::GameEventInfo& info);
    void Serialize(engine::Archive& a) override;
};
