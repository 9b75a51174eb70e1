/*
 * Writes 0 or 1 to one global shader value, so whatever shader reads _EmissionValue follows the
 * last call; no state is kept here.
 */
#include "common/debug/debug_set_emission_value.h"

#include "engine/core/type_registry.h"
#include "engine/render/shader.h"
#include "engine/ui/ui_operations.h"

ENGINE_REGISTER_TYPE(Debug_SetEmissionValue);
ENGINE_UI_OPERATION(Debug_SetEmissionValue, SetTo0);
ENGINE_UI_OPERATION(Debug_SetEmissionValue, SetTo1);

void Debug_SetEmissionValue::SetTo0() {
    engine::Shader::SetGlobalFloat("_EmissionValue", 0.0f);
}

void Debug_SetEmissionValue::SetTo1() {
    engine::Shader::SetGlobalFloat("_EmissionValue", 1.0f);
}
