#pragma once
// The slime-shades power-up: searchables and presents show their slime highlight between its
// on and off events.
#include "actors/powerups/actor_powerup_module.h"
#include "common/utility/secure_event.h"

class Actor_PowerupModule_SlimeShades : public Actor_PowerupModule {
    ENGINE_TYPE(Actor_PowerupModule_SlimeShades, Actor_PowerupModule)
  public:
    static Orvak::Common::Utility::SecureEvent<>& shadesOnEvent();
    static Orvak::Common::Utility::SecureEvent<>& shadesOffEvent();

    void Init() override;
    void PowerupEnd() override;
};
