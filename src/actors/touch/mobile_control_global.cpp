/*
 * Registers MobileControl_Global; its input rule is inline in the header.
 */
#include "actors/touch/mobile_control_global.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MobileControl_Global);
