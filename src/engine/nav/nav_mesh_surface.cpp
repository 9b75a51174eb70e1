/*
 * Runs the staged navigation build for one surface and owns the resulting mesh data, which the
 * navigation world reaches through the surface's pointer. A failed stage returns its error at
 * once, and data_ is passed for replacement only at the commit. After that the links are bound,
 * their flags applied and the world's generation raised, in this order. Disabling takes the
 * surface off the world's list but keeps its mesh, so enabling it again needs no rebuild.
 */
#include "engine/nav/nav_mesh_surface.h"

#include <memory>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_world.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshSurface);

void NavMeshBuildSettings::Serialize(Archive& a) {
    a("agentRadius", agentRadius);
    a("agentHeight", agentHeight);
    a("agentClimb", agentClimb);
    a("agentSlope", agentSlope);
    a("cellSize", cellSize);
    a("cellHeight", cellHeight);
    a("minRegionArea", minRegionArea);
    a("mergeRegionArea", mergeRegionArea);
    a("maxEdgeLength", maxEdgeLength);
    a("maxSimplificationError", maxSimplificationError);
    a("detailSampleDistance", detailSampleDistance);
    a("detailSampleMaxError", detailSampleMaxError);
    a("maxNodes", maxNodes);
    a("partition", partition);
    a("tileSize", tileSize);
}

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    // Find, not Get: teardown must not add a new world, and there may be no current engine left.
    if (auto* w = NavWorld::Find()) w->RemoveSurface(this);
}

void NavMeshSurface::OnEnable() {
    // The world passes link changes to listed surfaces only, so a mesh kept while disabled can
    // hold outdated flags; they are refreshed before the surface is listed again.
    if (data_) data_->ApplyLinkFlags();
    NavWorld::Get().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    if (auto* w = NavWorld::Find()) w->RemoveSurface(this);
}

bool NavMeshSurface::hasData() const {
    return data_ != nullptr;
}
int NavMeshSurface::polygonCount() const {
    return data_ ? data_->polygons : 0;
}
int NavMeshSurface::offMeshLinkCount() const {
    return data_ ? static_cast<int>(data_->links.size()) : 0;
}
Bounds NavMeshSurface::dataBounds() const {
    return data_ ? data_->bounds : Bounds{};
}

void NavMeshSurface::RemoveData() {
    data_.reset();
    if (auto* w = NavWorld::Find()) w->SurfaceChanged();
}

std::vector<NavMeshSurface*> NavMeshSurface::activeSurfaces() {
    auto* w = NavWorld::Find();
    return w ? w->surfaces() : std::vector<NavMeshSurface*>{};
}

Status NavMeshSurface::BuildNavMesh() {
    NavMeshBuilder builder(*this, data_.get());
    if (auto s = builder.GatherGeometry(); !s) return s;
    builder.GatherLinks();
    if (auto s = builder.PlanTiles(); !s) return s;
    if (auto s = builder.BuildTiles(); !s) return s;
    if (auto s = builder.Commit(data_); !s) return s;
    builder.BindLinks(*data_);
    // Recast reports some faults as errors and still builds: both are warnings here.
    for (auto* messages : {&builder.log().warnings(), &builder.log().errors()})
        for (auto& m : *messages)
            Log::Warning("NavMeshSurface \"{}\": Recast: {}", gameObject()->name(), m);

    auto& nav = NavWorld::Get();
    // Stamps the mesh with the value the world reaches in SurfaceChanged below: at generation 7
    // the data gets 8, then the counter itself moves to 8.
    data_->generation = nav.generation() + 1;
    data_->ApplyLinkFlags();
    lastBuild_ = builder.report();
    nav.SurfaceChanged();
    return {};
}

void NavMeshSurface::Serialize(Archive& a) {
    Super::Serialize(a);
    settings_.Serialize(a);
    a("layers", layers_);
    a("obstacleLayers", obstacleLayers_);
    a("childrenOnly", childrenOnly_);
}

}  // namespace engine
