/*
 * Keeps one global set of ambient and fog values, read and written through the static
 * RenderSettings accessors. A SceneRenderSettings component holds a scene's own values and copies
 * them over the global ones in Awake. Reset puts the defaults back.
 */
#include "engine/render/render_settings.h"

#include "engine/core/archive.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {
struct Settings {
    glm::vec4 ambient{0.2f, 0.2f, 0.22f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    FogMode fogMode = FogMode::Exponential;
};
// A static inside the function is built on first use, so it is ready whichever file's static
// initialisers run first.
Settings& S() {
    static Settings s;
    return s;
}
const StaticResetRegistrar g_reset("RenderSettings", &RenderSettings::Reset);
}  // namespace

ENGINE_REGISTER_TYPE(SceneRenderSettings);

glm::vec4 RenderSettings::ambientLight() {
    return S().ambient;
}
void RenderSettings::setAmbientLight(const glm::vec4& c) {
    S().ambient = c;
}
bool RenderSettings::fog() {
    return S().fog;
}
void RenderSettings::setFog(bool on) {
    S().fog = on;
}
glm::vec4 RenderSettings::fogColor() {
    return S().fogColor;
}
void RenderSettings::setFogColor(const glm::vec4& c) {
    S().fogColor = c;
}
float RenderSettings::fogDensity() {
    return S().fogDensity;
}
void RenderSettings::setFogDensity(float d) {
    S().fogDensity = d;
}
FogMode RenderSettings::fogMode() {
    return S().fogMode;
}
void RenderSettings::setFogMode(FogMode m) {
    S().fogMode = m;
}
void RenderSettings::Reset() {
    // Assigning a fresh Settings restores every field, including any added later with a default.
    S() = Settings{};
}

// Overwrites all five values, so nothing set earlier remains; if several such components wake, the
// last one wins. Later edits to the component's fields do not reach the global values by
// themselves.
void SceneRenderSettings::Awake() {
    RenderSettings::setAmbientLight(ambientLight);
    RenderSettings::setFog(fog);
    RenderSettings::setFogColor(fogColor);
    RenderSettings::setFogDensity(fogDensity);
    // The mode is a plain number in the data: 1 is linear, 3 is exponential squared, and anything
    // else, such as 0 or 7, falls back to exponential.
    RenderSettings::setFogMode(fogMode == 1   ? FogMode::Linear
                               : fogMode == 3 ? FogMode::ExponentialSquared
                                              : FogMode::Exponential);
}

void SceneRenderSettings::Serialize(Archive& a) {
    Super::Serialize(a);
    a("ambientLight", ambientLight);
    a("fog", fog);
    a("fogColor", fogColor);
    a("fogDensity", fogDensity);
    a("fogMode", fogMode);
}

}  // namespace engine
