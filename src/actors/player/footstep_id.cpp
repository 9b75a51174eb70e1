/*
 * Registers FootstepID with the type registry; its serialization sits in the header.
 */
#include "actors/player/footstep_id.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(FootstepID);
