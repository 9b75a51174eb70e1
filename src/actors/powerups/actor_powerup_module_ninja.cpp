/*
 * Registers the ninja module and serializes its noiseMultiplier after the base module's fields.
 */
#include "actors/powerups/actor_powerup_module_ninja.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_PowerupModule_Ninja);

void Actor_PowerupModule_Ninja::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("noiseMultiplier", noiseMultiplier);
}
