/*
 * Registers the cupcake module and serializes cupCakesGiven after the base module's fields.
 */
#include "actors/powerups/actor_powerup_module_cupcake.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_PowerupModule_Cupcake);

void Actor_PowerupModule_Cupcake::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("cupCakesGiven", cupCakesGiven);
}
