#pragma once
// The player's power-ups. Only the event the run analytics hear is here; running power-ups comes
// with its behaviour.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"

class PowerupData;

class Actor_Powerups : public ActorBehaviour {
    ENGINE_TYPE(Actor_Powerups, ActorBehaviour)
  public:
    // A power-up was used.
    Orvak::Common::Utility::SecureEvent<PowerupData*> powerupUsedEvent;
};
