#pragma once
// The live render components, in the order they were enabled; the renderer walks these lists.
#include <algorithm>
#include <vector>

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
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
        ++version_;
    }
    void Remove(T* item) {
        items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end());
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    unsigned version() const { return version_; }

  private:
    std::vector<T*> items_;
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
