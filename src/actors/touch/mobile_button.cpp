/*
 * Registers Mobile_Button, which adds no behaviour to MobileControl.
 */
#include "actors/touch/mobile_button.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Mobile_Button);
