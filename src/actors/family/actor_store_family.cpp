/*
 * Registers the type that holds the collected family members.
 */
#include "actors/family/actor_store_family.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_StoreFamily);
