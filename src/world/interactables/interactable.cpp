#include "world/interactables/interactable.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable);
