#pragma once
// The player's multitool. Only the event the services hear is here; the slots and modules come
// with its behaviour.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"

class Actor_MultiTool : public ActorBehaviour {
    ENGINE_TYPE(Actor_MultiTool, ActorBehaviour)
  public:
    // Every distinct module has been picked up in this run.
    Orvak::Common::Utility::SecureEvent<> allUniqueModulesCollectedEvent;
};
