#include "world/lighting/lighting_loader.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace Vexa {

namespace {
const engine::StaticResetRegistrar g_reset("LightingLoader", &LightingLoader::Reset);
}

void LightingLoader::SetLightingSetup(LightingSetupData* setup) {
    _currentSetup = setup;
    if (!setup) {
        engine::Log::Warning("LightingLoader: no lighting set-up given; the house keeps its own lighting");
        return;
    }
    engine::Log::Info("LightingLoader: lighting set-up \"{}\" (scenario \"{}\")", setup->path(),
                      setup->vexaName);
}

void LightingLoader::Reset() {
    _currentSetup = nullptr;
}

}  // namespace Vexa
