#pragma once
// The live render components, in the order they were enabled; the renderer walks these lists.
// Entries are handles: each component leaves its list when disabled or destroyed.
#include <algorithm>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Camera;
class Light;
class Renderer;
class LightProbeGroup;
class OcclusionArea;
class OcclusionPortal;

template <class T>
class RenderList {
  public:
    void Add(T* item) {
        Ref<T> r(item);
        if (std::find(items_.begin(), items_.end(), r) == items_.end()) items_.push_back(r);
        ++version_;
    }
    void Remove(T* item) {
        std::erase(items_, Ref<T>(item));
        ++version_;
    }
    const std::vector<Ref<T>>& items() const { return items_; }
    unsigned version() const { return version_; }

  private:
    std::vector<Ref<T>> items_;
    unsigned version_ = 0;
};

struct RenderRegistry {
    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<Renderer> renderers;
    RenderList<LightProbeGroup> probeGroups;
    RenderList<OcclusionArea> occlusionAreas;
    RenderList<OcclusionPortal> occlusionPortals;
    static RenderRegistry& Get();
};

}  // namespace engine
