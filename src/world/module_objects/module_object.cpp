/*
 * Registers the common base type, which adds no behaviour itself.
 */
#include "world/module_objects/module_object.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ModuleObject);
