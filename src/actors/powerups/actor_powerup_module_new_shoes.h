#pragma once
// The new-shoes power-up: the player runs faster while it is on the actor.
#include "actors/powerups/actor_powerup_module.h"

class Actor_PowerupModule_NewShoes : public Actor_PowerupModule {
    ENGINE_TYPE(Actor_PowerupModule_NewShoes, Actor_PowerupModule)
  public:
    float speedMultiplier = 1.5f;
    void Serialize(engine::Archive& a) override;
};
