/*
 * Holds the chosen set-up in one process-wide reference and applies it from a coroutine begun in
 * Awake. The coroutine waits, reads the choice once, and Apply then sets the shader globals, asks
 * _vexa for the scenario and sets ambient light and fog. A set-up must therefore be chosen before
 * that read; a later choice is stored but not applied by a loader that has already run.
 */
#include "world/lighting/lighting_loader.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/render/light_probes.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "world/lighting/vexa_front_end.h"

ENGINE_REGISTER_TYPE(LightingLoader);

namespace {
const engine::StaticResetRegistrar g_reset("LightingLoader", &LightingLoader::Reset);

// A function-local static is built on first use, so callers do not depend on the initialization
// order of other files.
engine::Ref<LightingSetupData>& Chosen() {
    static engine::Ref<LightingSetupData> setup;
    return setup;
}

std::string Rgb(const glm::vec4& c) {
    return fmt::format("({:.2f}, {:.2f}, {:.2f})", c.x, c.y, c.z);
}
}  // namespace

LightingSetupData* LightingLoader::lightingSetup() {
    return Chosen().get();
}

void LightingLoader::SetLightingSetup(LightingSetupData* setup) {
    Chosen() = setup;
    if (!setup) {
        engine::Log::Warning("LightingLoader: no lighting set-up given; the house keeps its own lighting");
        return;
    }
    engine::Log::Info("LightingLoader: lighting set-up \"{}\" (scenario \"{}\")", setup->path(),
                      setup->vexaName);
}

void LightingLoader::Reset() {
    Chosen() = nullptr;
}

void LightingLoader::Awake() {
    StartCoroutine(ApplyWhenLoaded());
}

engine::Routine LightingLoader::ApplyWhenLoaded() {
    // The scene's objects and their ids settle over the first frames.
    for (int i = 0; i < 4; ++i)
        co_await engine::WaitNextFrame{};
    // Read only after the wait, so a choice made during those four frames still counts. With none,
    // Apply is skipped but the probe rebuild below still runs.
    if (LightingSetupData* setup = lightingSetup()) Apply(*setup);
    co_await engine::WaitNextFrame{};
    engine::LightProbes::Get().Tetrahedralize();
}

void LightingLoader::Apply(const LightingSetupData& setup) {
    // The flag is inverted: darkenEmission true gives 0, false gives 1.
    engine::Shader::SetGlobalFloat("_EmissionValue", setup.darkenEmission ? 0.0f : 1.0f);
    engine::Shader::SetGlobalColor("_OutlineColor", setup.outlineColor);
    if (setup.vexaName.empty())
        engine::Log::Warning(
            "LightingLoader: the set-up \"{}\" names no scenario; the house keeps its baked lighting",
            setup.path());
    else if (!_vexa)
        engine::Log::Error("LightingLoader: no Vexa_FrontEnd to load the scenario \"{}\"", setup.vexaName);
    else
        _vexa->Load(setup.vexaName);
    // Set whether or not a scenario was loaded, so a set-up without a scenario name still changes
    // ambient light and fog.
    engine::RenderSettings::setAmbientLight(setup.ambientColor);
    engine::RenderSettings::setFogColor(setup.fogColor);
    engine::RenderSettings::setFogDensity(setup.fogDensity);
    engine::Log::Info("LightingLoader: set-up \"{}\": ambient {}, fog {} density {:.3f}", setup.path(),
                      Rgb(setup.ambientColor), Rgb(setup.fogColor), setup.fogDensity);
}

void LightingLoader::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_vexa", _vexa);
    a("_debugData", _debugData);
}
