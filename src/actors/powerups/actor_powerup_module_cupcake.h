#pragma once
// The cupcake power-up: the throw happens on the use event, so it ends in the frame it starts.
#include "actors/powerups/actor_powerup_module.h"

class Actor_PowerupModule_Cupcake : public Actor_PowerupModule {
    ENGINE_TYPE(Actor_PowerupModule_Cupcake, Actor_PowerupModule)
  public:
    int cupCakesGiven = 0;
    void Init() override { PowerupEnd(); }
    void Serialize(engine::Archive& a) override;
};
