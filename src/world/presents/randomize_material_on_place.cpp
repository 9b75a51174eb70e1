/*
 * Registers a behaviour with no fields or methods of its own.
 */
#include "world/presents/randomize_material_on_place.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(RandomizeMaterialOnPlace);
