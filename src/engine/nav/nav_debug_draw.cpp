/*
 * Appends coloured line segments for the navigation meshes, their links and the agents' paths to a
 * caller's list. Nothing is cleared first, so several calls can fill one list, and without a
 * navigation world the mesh and agent passes add nothing.
 */
#include "engine/nav/nav_debug_draw.h"

#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_world.h"

namespace engine {

void NavDebugDraw::AppendNavMesh(std::vector<DebugLine>& out) {
    auto* world = NavWorld::Find();
    if (!world) return;
    for (auto* s : world->surfaces()) {
        auto* d = s->data();
        if (!d || !d->mesh) continue;
        const dtNavMesh* mesh = d->mesh;
        for (int t = 0; t < mesh->getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh->getTile(t);
            if (!tile || !tile->header) continue;
            for (int i = 0; i < tile->header->polyCount; ++i) {
                const dtPoly& p = tile->polys[i];
                // Off-mesh connections are polygons of the tile too; they are left out here
                // because the loop over the links below draws them with their state.
                if (p.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
                for (int j = 0; j < p.vertCount; ++j) {
                    const float* a = &tile->verts[p.verts[j] * 3];
                    // The modulo closes the outline: with 4 vertices the last edge runs from 3 to
                    // 0. An edge shared by two polygons is appended twice.
                    const float* b = &tile->verts[p.verts[(j + 1) % p.vertCount] * 3];
                    out.push_back({V(a), V(b), kMeshEdge});
                }
            }
        }
        for (auto& l : d->links) {
            bool on = l.link && l.link->usable();
            out.push_back({l.start, l.end, on ? kLinkOn : kLinkOff});
        }
    }
}

void NavDebugDraw::AppendPath(const std::vector<glm::vec3>& corners, std::vector<DebugLine>& out,
                              const glm::vec4& colour) {
    for (size_t i = 1; i < corners.size(); ++i)
        out.push_back({corners[i - 1], corners[i], colour});
}

void NavDebugDraw::AppendAgentPaths(std::vector<DebugLine>& out) {
    auto* world = NavWorld::Find();
    if (!world) return;
    for (auto* a : world->agents())
        if (a->hasPath()) AppendPath(a->path().corners(), out);
}

}  // namespace engine
