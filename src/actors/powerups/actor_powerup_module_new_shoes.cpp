/*
 * Registers the new-shoes module and serializes its speedMultiplier after the base module's
 * fields.
 */
#include "actors/powerups/actor_powerup_module_new_shoes.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_PowerupModule_NewShoes);

void Actor_PowerupModule_NewShoes::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("speedMultiplier", speedMultiplier);
}
