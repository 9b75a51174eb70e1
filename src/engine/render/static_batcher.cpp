/*
 * Merges the meshes of static renderers that share a material and lighting setup into world-space
 * batch meshes. Update first releases members that no longer fit, then collects free renderers if
 * something was released or the registry changed, and finally rebuilds the dirty batches. The
 * inStaticBatch_ flag on a renderer marks it as taken, so it must be cleared whenever a member
 * leaves a batch. Each member remembers its index range in the merged mesh.
 */
#include "engine/render/static_batcher.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {

// Outside every occlusion area, batches are cut into cells of this size so that frustum culling
// still has something to work on.
constexpr float kCell = 16.0f;

// The mesh renderer and mesh of a renderer that may join a batch, or null.
MeshRenderer* Batchable(Renderer* r, std::shared_ptr<const Mesh>& mesh) {
    // A private material instance or geometry built per camera cannot be shared through one merged
    // mesh.
    if (!r->gameObject()->isStatic() || r->buildsGeometry() || r->hasMaterialInstance()) return nullptr;
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    Material* m = r->sharedMaterial();
    if (!mr || !m || m->transparent()) return nullptr;
    auto* f = mr->filter();
    mesh = f ? f->mesh() : nullptr;
    if (!mesh || mesh->indices.empty()) return nullptr;
    return mr;
}

}  // namespace

StaticBatcher::~StaticBatcher() {
    Clear();
}

void StaticBatcher::Clear() {
    for (auto& b : batches_)
        Release(*b);
    batches_.clear();
    // This value differs from the registry's version in practice, so the next Update collects
    // again.
    renderersVersion_ = ~0u;
}

void StaticBatcher::Release(StaticBatch& b) {
    // The renderer may have been destroyed since it joined, which leaves a null reference to skip.
    for (auto& m : b.members)
        if (Renderer* r = m.renderer.get()) r->inStaticBatch_ = false;
    b.members.clear();
}

// Compares a member's present state with what was recorded when it joined. The mesh is checked by
// id and version, which catches both a replaced mesh and one edited in place.
bool StaticBatcher::StillFits(const StaticBatch& b, const StaticBatch::Member& m) {
    Renderer* r = m.renderer.get();
    MeshFilter* f = m.filter.get();
    if (!r || !f || !r->isActiveAndEnabled() || !r->gameObject()->isStatic() || r->hasMaterialInstance())
        return false;
    auto mesh = f->mesh();
    return r->sharedMaterial() == b.material.get() && mesh && mesh->id() == m.meshId &&
           mesh->version() == m.meshVersion && r->gameObject()->layer() == m.layer &&
           r->lightmapIndex == m.lightmapIndex && r->lightmapScaleOffset == m.lightmapScaleOffset &&
           r->useLightProbes == b.useLightProbes;
}

void StaticBatcher::Update(const OcclusionCulling& culling, bool areasChanged, const GroupKey& groupKey) {
    // Batches are grouped by occlusion area, so changed areas make the whole grouping out of date.
    if (areasChanged) Clear();
    bool released = false;
    for (auto& b : batches_) {
        auto fits = [&](const StaticBatch::Member& m) { return StillFits(*b, m); };
        if (std::all_of(b->members.begin(), b->members.end(), fits)) continue;
        // Keeps the fitting members at the front in their old order and gathers the rest at the
        // end, where they are freed and cut off.
        auto gone = std::stable_partition(b->members.begin(), b->members.end(), fits);
        for (auto it = gone; it != b->members.end(); ++it)
            if (Renderer* r = it->renderer.get()) r->inStaticBatch_ = false;
        b->members.erase(gone, b->members.end());
        b->dirty = true;
        released = true;
    }
    unsigned version = RenderRegistry::Get().renderers.version();
    // Released renderers are collected in this same call, so one whose material was swapped can
    // join another batch without waiting for the next Update.
    if (released || version != renderersVersion_) {
        renderersVersion_ = version;
        Collect(culling);
    }
    for (auto& b : batches_)
        if (b->dirty && !b->members.empty()) Build(*b, groupKey);
    // Empty batches go last because Collect may have refilled one that had just lost its members.
    std::erase_if(batches_, [](const auto& b) { return b->members.empty(); });
}

void StaticBatcher::Collect(const OcclusionCulling& culling) {
    OcclusionCulling::AreaList areas;
    for (Renderer* r : RenderRegistry::Get().renderers.items()) {
        // Skipping renderers that are already taken lets Collect run repeatedly without adding
        // duplicates.
        if (r->inStaticBatch_ || !r->isActiveAndEnabled()) continue;
        std::shared_ptr<const Mesh> mesh;
        MeshRenderer* mr = Batchable(r, mesh);
        if (!mr) continue;
        glm::vec3 mn, mx;
        r->GetBounds(mn, mx);
        culling.AreasOf(mn, mx, areas);
        glm::ivec3 cell(0);
        // This is the bounds' centre divided by the cell size: bounds from 10 to 30 have centre 20
        // and fall in cell 1. Floor puts a centre of -4 in cell -1, where truncation would merge
        // it with cell 0. Inside occlusion areas the cell stays 0, so the area list alone
        // separates batches by place.
        if (areas.empty()) cell = glm::ivec3(glm::floor((mn + mx) * (0.5f / kCell)));
        Material* material = r->sharedMaterial();
        const int layer = r->gameObject()->layer();
        // The lightmap scale-offset is not part of the match because Build bakes it into each
        // member's vertices.
        auto it = std::find_if(batches_.begin(), batches_.end(), [&](const auto& b) {
            return b->materialId == material->instanceId() && b->layer == layer &&
                   b->lightmapIndex == r->lightmapIndex && b->useLightProbes == r->useLightProbes &&
                   b->areas == areas && b->cell == cell;
        });
        if (it == batches_.end()) {
            auto b = std::make_unique<StaticBatch>();
            b->material = Ref<Material>(material);
            b->materialId = material->instanceId();
            b->layer = layer;
            b->lightmapIndex = r->lightmapIndex;
            b->useLightProbes = r->useLightProbes;
            b->areas = areas;
            b->cell = cell;
            batches_.push_back(std::move(b));
            it = std::prev(batches_.end());
        }
        (*it)->members.push_back({Ref<Renderer>(r), Ref<MeshFilter>(mr->filter()), mesh->id(),
                                  mesh->version(), layer, r->lightmapIndex, r->lightmapScaleOffset,
                                  (mn + mx) * 0.5f});
        (*it)->dirty = true;
        r->inStaticBatch_ = true;
    }
}

// Rewrites the whole merged mesh from the current members. Their filters and meshes must exist,
// which StillFits or Batchable has established earlier in the same Update.
void StaticBatcher::Build(StaticBatch& b, const GroupKey& groupKey) {
    if (groupKey) {
        std::vector<std::pair<size_t, StaticBatch::Member>> keyed;
        for (auto& m : b.members)
            keyed.emplace_back(groupKey(m.center), std::move(m));
        // Sorting by key gives members of one group neighbouring index ranges; the stable sort
        // keeps the existing order within a group.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        for (size_t i = 0; i < keyed.size(); ++i)
            b.members[i] = std::move(keyed[i].second);
    }
    // The mesh object is reused across rebuilds, so MarkChanged below has to announce the new
    // contents.
    if (!b.mesh) b.mesh = std::make_shared<Mesh>();
    Mesh& out = *b.mesh;
    out.name = "Static batch (" + (b.material ? b.material->name() : std::string()) + ")";
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.uv2.clear();
    out.indices.clear();
    for (auto& m : b.members) {
        auto src = m.filter->mesh();
        const glm::mat4 model = m.renderer->transform()->localToWorldMatrix();
        // The inverse transpose keeps normals perpendicular to their surface under uneven scaling,
        // which the plain model matrix would not.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
        const glm::vec4 st = m.lightmapScaleOffset;
        // Vertices already in the batch shift this member's indices: after a first mesh of 24
        // vertices, index 3 of the second becomes 27.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        m.firstIndex = static_cast<uint32_t>(out.indices.size());
        m.indexCount = static_cast<uint32_t>(src->indices.size());
        for (size_t i = 0; i < src->vertices.size(); ++i) {
            out.vertices.push_back(glm::vec3(model * glm::vec4(src->vertices[i], 1.0f)));
            glm::vec3 n = normalMatrix * (i < src->normals.size() ? src->normals[i] : glm::vec3(0, 1, 0));
            float len = glm::length(n);
            // A zero-length normal is kept as it is, since dividing by its length would give NaN.
            out.normals.push_back(len > 0.0f ? n / len : n);
            glm::vec2 uv = i < src->uv.size() ? src->uv[i] : glm::vec2(0.0f);
            // A mesh without a second UV set uses its first one for the lightmap. A scale of 0.25
            // and offset of 0.5 then take a coordinate of 0.5 to 0.625.
            glm::vec2 uv2 = i < src->uv2.size() ? src->uv2[i] : uv;
            out.uv.push_back(uv);
            out.uv2.push_back(uv2 * glm::vec2(st.x, st.y) + glm::vec2(st.z, st.w));
        }
        for (uint32_t idx : src->indices)
            out.indices.push_back(base + idx);
    }
    out.RecalculateBounds();
    out.MarkChanged();
    b.min = out.boundsMin;
    b.max = out.boundsMax;
    b.dirty = false;
}

}  // namespace engine
