#pragma once
// The ninja power-up. The live monster brain asks whether it runs; the noise multiplier is read
// only by the older spawn meter.
#include "actors/powerups/actor_powerup_module.h"

class Actor_PowerupModule_Ninja : public Actor_PowerupModule {
    ENGINE_TYPE(Actor_PowerupModule_Ninja, Actor_PowerupModule)
  public:
    float noiseMultiplier = 0.5f;
    void Serialize(engine::Archive& a) override;
};
