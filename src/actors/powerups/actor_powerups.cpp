#include "actors/powerups/actor_powerups.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Powerups);
