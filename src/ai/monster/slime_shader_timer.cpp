/*
 * Adds up frame time and publishes it as a global shader value, so the materials that read it
 * share one clock.
 */
#include "ai/monster/slime_shader_timer.h"

#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/render/shader.h"

ENGINE_REGISTER_TYPE(SlimeShaderTimer);

void SlimeShaderTimer::Step(float dt) {
    const float t = _slimeShaderTimer + dt / kSecondsPerUnit;
    // The excess is dropped, so 500.02 becomes 0, while exactly 500 is kept.
    _slimeShaderTimer = t > kWrap ? 0.0f : t;
    engine::Shader::SetGlobalFloat(kTimer, _slimeShaderTimer);
}

void SlimeShaderTimer::Update() {
    Step(engine::Time::deltaTime());
}
