/*
 * Registers the highlight behaviour, whose whole logic is inline in its header.
 */
#include "world/interactables/highlight.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Highlight);
