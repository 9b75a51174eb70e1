#pragma once
// The player's scripted cinematics. Only the entry into the house is called so far, and until
// the cinematics exist it ends at once: the player is handed free roam.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"

class Actor_Cinematic : public ActorBehaviour {
    ENGINE_TYPE(Actor_Cinematic, ActorBehaviour)
  public:
    // The player's sound plays each cinematic's track on these.
    Orvak::Common::Utility::SecureEvent<> startCinematic2Event;
    Orvak::Common::Utility::SecureEvent<> startCinematic3Event;
    Orvak::Common::Utility::SecureEvent<> startCinematic4Event;
    Orvak::Common::Utility::SecureEvent<> skipCinematicEvent;

    void StartCinematic2();
};
