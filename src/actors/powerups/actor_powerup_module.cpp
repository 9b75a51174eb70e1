/*
 * Counts a power-up's time down in a coroutine and raises powerupEnd when it reaches zero. Init
 * starts the timer, and derived modules override Init or PowerupEnd to add their own effects.
 */
#include "actors/powerups/actor_powerup_module.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/powerup_data.h"

ENGINE_REGISTER_TYPE(Actor_PowerupModule);

void Actor_PowerupModule::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("powerupData", powerupData);
}

void Actor_PowerupModule::Init() {
    StartTimer();
}

void Actor_PowerupModule::PowerupEnd() {
    powerupEnd.Invoke(powerupData.get());
}

void Actor_PowerupModule::StartTimer() {
    // Stops the earlier countdown, so a restart begins again at the full time and ends once.
    if (timerRoutine_.running()) StopCoroutine(timerRoutine_);
    timer_ = powerupData ? powerupData->powerupTime : 0.0f;
    if (timer_ <= 0.0f && powerupData && powerupData->hasTimer)
        engine::Log::Warning("Actor_PowerupModule: {}: powerupTime: {} is not above 0; ends at once",
                             powerupData->path(), timer_);
    timerRoutine_ = StartCoroutine(TimerRoutine());
}

// Game time: the countdown holds while the game is paused.
engine::Routine Actor_PowerupModule::TimerRoutine() {
    // With 1.0 s left and frames of 0.25 s it waits four times, then ends.
    while (timer_ > 0.0f) {
        timer_ -= engine::Time::deltaTime();
        co_await engine::WaitNextFrame{};
    }
    // The handle is cleared first because listeners of the end event may restart the timer or
    // remove this module.
    timerRoutine_ = engine::Coroutine();
    PowerupEnd();
}
