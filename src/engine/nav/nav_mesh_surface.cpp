#include "engine/nav/nav_mesh_surface.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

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
}

namespace {

struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

uint32_t MaskOf(const std::vector<std::string>& names, const std::string& what, std::string& errors) {
    uint32_t mask = 0;
    for (auto& n : names) {
        int l = Layers::NameToLayer(n);
        if (l < 0)
            errors += "unknown " + what + " layer \"" + n + "\"; ";
        else
            mask |= 1u << l;
    }
    return mask;
}

bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

}  // namespace

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    if (auto* w = NavWorld::Find()) w->RemoveSurface(this);
}

void NavMeshSurface::OnEnable() {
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
    const std::string who = "NavMeshSurface \"" + gameObject()->name() + "\"";
    const NavMeshBuildSettings& s = settings_;
    if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) ||
        s.agentRadius < 0.0f || s.agentClimb < 0.0f)
        return Error{who + ": cell size, cell height and agent height must be positive"};

    std::string errors;
    uint32_t geometryMask = layers_.empty() ? 0xffffffffu : MaskOf(layers_, "geometry", errors);
    uint32_t obstacleMask = MaskOf(obstacleLayers_, "obstacle", errors);
    if (!errors.empty()) Log::Warning("{}: {}", who, errors);

    // Geometry: static and kinematic colliders of the chosen layers, in world space.
    std::vector<glm::vec3> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    if (auto* physics = PhysicsWorld::Find()) {
        for (auto* c : physics->colliders()) {
            if (c->isTrigger() || dynamic_cast<CharacterController*>(c)) continue;
            if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) continue;
            if (childrenOnly_ && !c->transform()->IsChildOf(transform())) continue;
            uint32_t bit = 1u << c->gameObject()->layer();
            bool obstacle = (obstacleMask & bit) != 0;
            if (!obstacle && !(geometryMask & bit)) continue;
            size_t firstTri = tris.size() / 3;
            c->AppendTriangles(verts, tris);
            areas.resize(tris.size() / 3, 0);
            if (!obstacle)
                rcMarkWalkableTriangles(nullptr, s.agentSlope, &verts[0].x, static_cast<int>(verts.size()),
                                        tris.data() + firstTri * 3,
                                        static_cast<int>(tris.size() / 3 - firstTri),
                                        areas.data() + firstTri);
        }
    }
    if (tris.empty()) return Error{who + ": no geometry on the chosen layers"};

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;
    rcCalcBounds(&verts[0].x, static_cast<int>(verts.size()), cfg.bmin, cfg.bmax);
    // Room above the highest floor for the agent to stand in.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<int64_t>(cfg.width) * cfg.height > 64ll * 1024 * 1024)
        return Error{who + ": the geometry is too large for the cell size"};

    rcContext ctx(false);
    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Error{who + ": out of memory for the heightfield"};
    if (!rcRasterizeTriangles(&ctx, &verts[0].x, static_cast<int>(verts.size()), tris.data(), areas.data(),
                              static_cast<int>(tris.size() / 3), *hf, cfg.walkableClimb))
        return Error{who + ": rasterising failed"};
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return Error{who + ": building the compact heightfield failed"};
    hf.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Error{who + ": eroding failed"};
    if (!rcBuildDistanceField(&ctx, *chf)) return Error{who + ": distance field failed"};
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Error{who + ": region building failed"};
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Error{who + ": contour building failed"};
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh))
        return Error{who + ": polygon mesh building failed"};
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return Error{who + ": detail mesh building failed"};
    if (pmesh->npolys == 0) return Error{who + ": no walkable surface"};
    if (pmesh->nverts >= 0xffff) return Error{who + ": too many vertices for one tile"};

    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    // Links: every link component alive, each switched on or off after the build.
    auto& nav = NavWorld::Get();
    std::vector<NavLinkEntry> links;
    std::vector<float> conVerts, conRad;
    std::vector<unsigned char> conDir, conArea;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conId;
    for (auto* l : nav.links()) {
        if (l->destroyRequested() || !l->gameObject()) continue;
        if (childrenOnly_ && !l->transform()->IsChildOf(transform())) continue;
        NavLinkEntry e;
        e.link = l;
        e.start = l->startPosition();
        e.end = l->endPosition();
        e.area = std::clamp(l->area(), 0, 15);
        conVerts.insert(conVerts.end(), {e.start.x, e.start.y, e.start.z, e.end.x, e.end.y, e.end.z});
        conRad.push_back(std::max(s.agentRadius, cfg.cs * 2.0f));
        conDir.push_back(l->biDirectional() ? DT_OFFMESH_CON_BIDIR : 0);
        conArea.push_back(static_cast<unsigned char>(e.area));
        conFlags.push_back(static_cast<unsigned short>(1u << e.area));
        conId.push_back(static_cast<unsigned int>(links.size()));
        links.push_back(e);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.offMeshConVerts = conVerts.data();
    params.offMeshConRad = conRad.data();
    params.offMeshConDir = conDir.data();
    params.offMeshConAreas = conArea.data();
    params.offMeshConFlags = conFlags.data();
    params.offMeshConUserID = conId.data();
    params.offMeshConCount = static_cast<int>(links.size());
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize))
        return Error{who + ": creating the mesh data failed"};

    auto data = std::make_unique<NavSurfaceData>();
    data->mesh = dtAllocNavMesh();
    if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        if (!data->mesh) dtFree(navData);
        return Error{who + ": initialising the mesh failed"};
    }
    data->query = dtAllocNavMeshQuery();
    if (!data->query || dtStatusFailed(data->query->init(data->mesh, std::max(64, s.maxNodes))))
        return Error{who + ": initialising the query failed"};
    data->settings = s;
    data->polygons = pmesh->npolys;
    data->bounds = Bounds::FromMinMax(glm::vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]),
                                      glm::vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]));

    // Match each stored link polygon to its component by user id.
    const dtNavMesh* mesh = data->mesh;
    const dtMeshTile* tile = mesh->getTile(0);
    std::vector<bool> stored(links.size(), false);
    if (tile && tile->header) {
        dtPolyRef base = mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            if (con.userId >= links.size()) continue;
            links[con.userId].ref = base | static_cast<dtPolyRef>(con.poly);
            stored[con.userId] = true;
        }
    }
    dtQueryFilter all = MakeFilter(NavMesh::kAllAreas);
    std::vector<NavLinkEntry> kept;
    for (size_t i = 0; i < links.size(); ++i) {
        auto& e = links[i];
        glm::vec3 p;
        float dist;
        glm::vec3 ext(conRad[i], s.agentClimb + cfg.ch, conRad[i]);
        bool startOk =
            NearestPoly(*data, all, e.start, ext, std::numeric_limits<float>::infinity(), p, dist) != 0;
        bool endOk =
            NearestPoly(*data, all, e.end, ext, std::numeric_limits<float>::infinity(), p, dist) != 0;
        if (!stored[i] || !startOk || !endOk) {
            Log::Warning("{}: off-mesh link \"{}\" does not reach the mesh at its {}", who,
                         e.link->gameObject()->name(), !startOk || !stored[i] ? "start" : "end");
            if (!stored[i]) continue;
        }
        kept.push_back(e);
    }
    data->links = std::move(kept);
    data->generation = nav.generation() + 1;
    data->ApplyLinkFlags();
    data_ = std::move(data);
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
