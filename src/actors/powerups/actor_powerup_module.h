#pragma once
// The base of the temporary behaviours a power-up puts on the player: counts its time down in
// game time and announces its end, after which the power-up manager removes it.
#include "actors/framework/actor_behaviour.h"
#include "actors/powerups/powerup_event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class PowerupData;

class Actor_PowerupModule : public ActorBehaviour {
    ENGINE_TYPE(Actor_PowerupModule, ActorBehaviour)
  public:
    engine::Ref<PowerupData> powerupData;
    // Raised with `powerupData` when the power-up ends.
    PowerupEvent powerupEnd;

    float timer() const { return timer_; }

    virtual void Init();
    virtual void PowerupEnd();
    void StartTimer();

    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine TimerRoutine();

    float timer_ = 0.0f;
    engine::Coroutine timerRoutine_;
};
