#pragma once
// Static batching: the meshes of static objects (GameObject::isStatic) are merged, in world
// space, into one mesh per material, layer, lightmap and set of occlusion areas (or, outside
// every area, per 16 m cell), so a room's walls of one material are one draw. A renderer joins a
// batch when it is enabled with a shared opaque material and a mesh; it leaves it (and is drawn
// on its own again) when it is disabled or destroyed, takes a material instance or another
// material, mesh, layer or lightmap, and its batch is rebuilt without it. Static objects must
// not move: a batch keeps the poses its members had when it was built.
#include <functional>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/occlusion_culling.h"

namespace engine {

class MeshFilter;
class Renderer;

struct StaticBatch {
    struct Member {
        Ref<Renderer> renderer;
        Ref<MeshFilter> filter;
        uint64_t meshId;
        unsigned meshVersion;
        int layer;
        int lightmapIndex;
        glm::vec4 lightmapScaleOffset;
        glm::vec3 center;                         // of the member's bounds
        uint32_t firstIndex = 0, indexCount = 0;  // its triangles in the batch's mesh
    };
    Ref<Material> material;
    int64_t materialId = 0;
    int layer = 0;
    int lightmapIndex = -1;
    bool useLightProbes = true;
    OcclusionCulling::AreaList areas;
    glm::ivec3 cell{0};
    std::vector<Member> members;
    std::shared_ptr<Mesh> mesh;  // world space; uv2 already in lightmap space
    glm::vec3 min{0.0f}, max{0.0f};
    bool dirty = true;
};

class StaticBatcher {
  public:
    ~StaticBatcher();
    // Orders a batch's members so that those with equal keys (the lights they take) lie side
    // by side and can be drawn in one call.
    using GroupKey = std::function<size_t(const glm::vec3& center)>;

    // Once a frame before drawing: drops members that changed, takes in new static renderers
    // and rebuilds the batches that changed. After the area graph changed (`areasChanged`) every
    // batch is made again.
    void Update(const OcclusionCulling& culling, bool areasChanged, const GroupKey& groupKey);
    const std::vector<std::unique_ptr<StaticBatch>>& batches() const { return batches_; }
    // Every member back to being drawn on its own.
    void Clear();

  private:
    void Collect(const OcclusionCulling& culling);
    static bool StillFits(const StaticBatch& b, const StaticBatch::Member& m);
    static void Build(StaticBatch& b, const GroupKey& groupKey);
    void Release(StaticBatch& b);

    std::vector<std::unique_ptr<StaticBatch>> batches_;
    unsigned renderersVersion_ = ~0u;
};

}  // namespace engine
