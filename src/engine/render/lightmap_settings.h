#pragma once
// The scene's lightmaps: one record per slot (colour map, and for directional mode a direction
// map and a shadow mask). Renderers address a slot by lightmapIndex and read it on their second
// UV set through lightmapScaleOffset (scale x, y, offset z, w).
#include <vector>

#include "engine/core/ref.h"
#include "engine/render/light_probes.h"
#include "engine/render/texture_2d.h"

namespace engine {

struct LightmapData {
    Ref<Texture2D> lightmapColor;
    Ref<Texture2D> lightmapDir;
    Ref<Texture2D> shadowMask;
};

enum class LightmapsMode { NonDirectional = 0, CombinedDirectional = 1 };

class LightmapSettings {
  public:
    static const std::vector<LightmapData>& lightmaps();
    static void setLightmaps(std::vector<LightmapData> maps);
    static LightmapsMode lightmapsMode();
    static void setLightmapsMode(LightmapsMode mode);
    static LightProbes& lightProbes() { return LightProbes::Get(); }
    static void Reset();
};

}  // namespace engine
