#include "actors/player/actor_hide.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Hide);
