#pragma once
// The ninja power-up: only the noise multiplier for now, which the older spawn meter reads.
#include "actors/framework/actor_behaviour.h"

class Actor_PowerupModule_Ninja : public ActorBehaviour {
    ENGINE_TYPE(Actor_PowerupModule_Ninja, ActorBehaviour)
  public:
    float noiseMultiplier = 0.5f;
    void Serialize(engine::Archive& a) override;
};
