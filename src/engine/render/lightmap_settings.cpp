/*
 * Holds the lightmap list and mode as process-wide state behind static accessors, with a reset
 * hook that returns both to their defaults.
 */
#include "engine/render/lightmap_settings.h"

#include "engine/core/startup_hooks.h"

namespace engine {
namespace {
struct State {
    std::vector<LightmapData> maps;
    LightmapsMode mode = LightmapsMode::NonDirectional;
};
// Built on first use, so calls made during static initialisation find it ready.
State& S() {
    static State s;
    return s;
}
const StaticResetRegistrar g_reset("LightmapSettings", &LightmapSettings::Reset);
}  // namespace

const std::vector<LightmapData>& LightmapSettings::lightmaps() {
    return S().maps;
}
void LightmapSettings::setLightmaps(std::vector<LightmapData> maps) {
    S().maps = std::move(maps);
}
LightmapsMode LightmapSettings::lightmapsMode() {
    return S().mode;
}
void LightmapSettings::setLightmapsMode(LightmapsMode mode) {
    S().mode = mode;
}
void LightmapSettings::Reset() {
    S() = State{};
}

}  // namespace engine
