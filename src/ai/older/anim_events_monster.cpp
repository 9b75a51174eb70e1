/*
 * Registers the event receiver, whose handlers are empty inline bodies.
 */
#include "ai/older/anim_events_monster.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(AnimEvents_Monster);
