#include "actors/powerups/actor_powerup_module.h"

#include "engine/core/archive.h"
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

void Actor_PowerupModule::StartTimer() {}

engine::Routine Actor_PowerupModule::TimerRoutine() {
    co_return;
}
