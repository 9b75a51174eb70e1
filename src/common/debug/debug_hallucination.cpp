/*
 * Sets a global shader value to 1 every frame, overriding earlier writes.
 */
#include "common/debug/debug_hallucination.h"

#include "engine/core/type_registry.h"
#include "engine/render/shader.h"

ENGINE_REGISTER_TYPE(Debug_Hallucination);

void Debug_Hallucination::Update() {
    engine::Shader::SetGlobalFloat("_HallucinationStrength", 1.0f);
}
