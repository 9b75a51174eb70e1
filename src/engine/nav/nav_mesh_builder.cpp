#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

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

// The level destroys objects and rebuilds in one frame: what is about to go is not geometry.
bool DestroyPending(const Component* c) {
    return c->destroyRequested() || !c->gameObject() || c->gameObject()->destroyPendingInHierarchy();
}

}  // namespace

// --- RecastLog -----------------------------------------------------------------------------------

void RecastLog::doResetLog() {
    errors_.clear();
    warnings_.clear();
}

void RecastLog::doLog(rcLogCategory category, const char* message, int length) {
    std::string text(message, static_cast<size_t>(std::max(0, length)));
    if (category == RC_LOG_ERROR)
        errors_.push_back(std::move(text));
    else if (category == RC_LOG_WARNING)
        warnings_.push_back(std::move(text));
}

std::string RecastLog::Reasons() const {
    if (errors_.empty()) return {};
    std::string r = " (Recast: ";
    for (size_t i = 0; i < errors_.size(); ++i)
        r += (i ? "; " : "") + errors_[i];
    return r + ")";
}

// --- NavMeshBuilder ------------------------------------------------------------------------------

struct NavMeshBuilder::PolyMeshes {
    RcPtr<rcPolyMesh> poly;
    RcPtr<rcPolyMeshDetail> detail;
};

NavMeshBuilder::NavMeshBuilder(const NavMeshSurface& surface)
    : surface_(surface), who_("NavMeshSurface \"" + surface.gameObject()->name() + "\"") {}

NavMeshBuilder::~NavMeshBuilder() = default;

Error NavMeshBuilder::Fail(const std::string& what) const {
    return Error{who_ + ": " + what + log_.Reasons()};
}

Status NavMeshBuilder::GatherGeometry() {
    const NavMeshBuildSettings& s = surface_.settings();
    if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) ||
        s.agentRadius < 0.0f || s.agentClimb < 0.0f)
        return Fail("cell size, cell height and agent height must be positive");

    std::string errors;
    uint32_t geometryMask =
        surface_.layers().empty() ? 0xffffffffu : MaskOf(surface_.layers(), "geometry", errors);
    uint32_t obstacleMask = MaskOf(surface_.obstacleLayers(), "obstacle", errors);
    if (!errors.empty()) Log::Warning("{}: {}", who_, errors);

    if (auto* physics = PhysicsWorld::Find()) {
        for (auto* c : physics->colliders()) {
            if (c->isTrigger() || dynamic_cast<CharacterController*>(c) || DestroyPending(c)) continue;
            if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) continue;
            if (surface_.childrenOnly() && !c->transform()->IsChildOf(surface_.transform())) continue;
            uint32_t bit = 1u << c->gameObject()->layer();
            bool obstacle = (obstacleMask & bit) != 0;
            if (!obstacle && !(geometryMask & bit)) continue;
            size_t firstTri = tris_.size() / 3;
            c->AppendTriangles(verts_, tris_);
            areas_.resize(tris_.size() / 3, 0);
            if (!obstacle)
                rcMarkWalkableTriangles(&log_, s.agentSlope, &verts_[0].x, static_cast<int>(verts_.size()),
                                        tris_.data() + firstTri * 3,
                                        static_cast<int>(tris_.size() / 3 - firstTri),
                                        areas_.data() + firstTri);
        }
    }
    if (tris_.empty()) return Fail("no geometry on the chosen layers");
    return {};
}

Status NavMeshBuilder::BuildPolygonMesh() {
    const NavMeshBuildSettings& s = surface_.settings();
    rcConfig& cfg = cfg_;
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
    rcCalcBounds(&verts_[0].x, static_cast<int>(verts_.size()), cfg.bmin, cfg.bmax);
    // Room above the highest floor for the agent to stand in.
    cfg.bmax[1] += s.agentHeight;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (static_cast<int64_t>(cfg.width) * cfg.height > 64ll * 1024 * 1024)
        return Fail("the geometry is too large for the cell size");

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&log_, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("out of memory for the heightfield");
    if (!rcRasterizeTriangles(&log_, &verts_[0].x, static_cast<int>(verts_.size()), tris_.data(),
                              areas_.data(), static_cast<int>(tris_.size() / 3), *hf, cfg.walkableClimb))
        return Fail("rasterising failed");
    rcFilterLowHangingWalkableObstacles(&log_, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&log_, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&log_, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&log_, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
        return Fail("building the compact heightfield failed");
    hf.reset();
    if (!rcErodeWalkableArea(&log_, cfg.walkableRadius, *chf)) return Fail("eroding failed");
    switch (s.partition) {
        case NavMeshPartition::Watershed:
            if (!rcBuildDistanceField(&log_, *chf)) return Fail("distance field failed");
            if (!rcBuildRegions(&log_, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
                return Fail("region building failed");
            break;
        case NavMeshPartition::Monotone:
            if (!rcBuildRegionsMonotone(&log_, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
                return Fail("region building failed");
            break;
        case NavMeshPartition::Layers:
            if (!rcBuildLayerRegions(&log_, *chf, 0, cfg.minRegionArea))
                return Fail("region building failed");
            break;
    }
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&log_, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
        return Fail("contour building failed");
    auto meshes = std::make_unique<PolyMeshes>();
    meshes->poly.reset(rcAllocPolyMesh());
    if (!meshes->poly || !rcBuildPolyMesh(&log_, *cset, cfg.maxVertsPerPoly, *meshes->poly))
        return Fail("polygon mesh building failed");
    meshes->detail.reset(rcAllocPolyMeshDetail());
    if (!meshes->detail || !rcBuildPolyMeshDetail(&log_, *meshes->poly, *chf, cfg.detailSampleDist,
                                                  cfg.detailSampleMaxError, *meshes->detail))
        return Fail("detail mesh building failed");
    rcPolyMesh& pmesh = *meshes->poly;
    if (pmesh.npolys == 0) return Fail("no walkable surface");
    if (pmesh.nverts >= 0xffff) return Fail("too many vertices for one tile");
    for (int i = 0; i < pmesh.npolys; ++i) {
        pmesh.areas[i] = 0;
        pmesh.flags[i] = 1;
    }
    meshes_ = std::move(meshes);
    return {};
}

void NavMeshBuilder::GatherLinks() {
    const NavMeshBuildSettings& s = surface_.settings();
    for (auto* l : NavWorld::Get().links()) {
        if (DestroyPending(l)) continue;
        if (surface_.childrenOnly() && !l->transform()->IsChildOf(surface_.transform())) continue;
        NavLinkEntry e;
        e.link = l;
        e.start = l->startPosition();
        e.end = l->endPosition();
        e.area = std::clamp(l->area(), 0, 15);
        conVerts_.insert(conVerts_.end(), {e.start.x, e.start.y, e.start.z, e.end.x, e.end.y, e.end.z});
        conRad_.push_back(std::max(s.agentRadius, cfg_.cs * 2.0f));
        conDir_.push_back(l->biDirectional() ? DT_OFFMESH_CON_BIDIR : 0);
        conArea_.push_back(static_cast<unsigned char>(e.area));
        conFlags_.push_back(static_cast<unsigned short>(1u << e.area));
        conId_.push_back(static_cast<unsigned int>(links_.size()));
        links_.push_back(e);
    }
}

Result<std::unique_ptr<NavSurfaceData>> NavMeshBuilder::CreateDetourData() {
    const NavMeshBuildSettings& s = surface_.settings();
    const rcPolyMesh& pmesh = *meshes_->poly;
    const rcPolyMeshDetail& dmesh = *meshes_->detail;
    dtNavMeshCreateParams params{};
    params.verts = pmesh.verts;
    params.vertCount = pmesh.nverts;
    params.polys = pmesh.polys;
    params.polyAreas = pmesh.areas;
    params.polyFlags = pmesh.flags;
    params.polyCount = pmesh.npolys;
    params.nvp = pmesh.nvp;
    params.detailMeshes = dmesh.meshes;
    params.detailVerts = dmesh.verts;
    params.detailVertsCount = dmesh.nverts;
    params.detailTris = dmesh.tris;
    params.detailTriCount = dmesh.ntris;
    params.offMeshConVerts = conVerts_.data();
    params.offMeshConRad = conRad_.data();
    params.offMeshConDir = conDir_.data();
    params.offMeshConAreas = conArea_.data();
    params.offMeshConFlags = conFlags_.data();
    params.offMeshConUserID = conId_.data();
    params.offMeshConCount = static_cast<int>(links_.size());
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    rcVcopy(params.bmin, pmesh.bmin);
    rcVcopy(params.bmax, pmesh.bmax);
    params.cs = cfg_.cs;
    params.ch = cfg_.ch;
    params.buildBvTree = true;
    unsigned char* navData = nullptr;
    int navDataSize = 0;
    if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return Fail("creating the mesh data failed");

    auto data = std::make_unique<NavSurfaceData>();
    data->mesh = dtAllocNavMesh();
    // The mesh owns the tile data only once init has succeeded.
    if (!data->mesh || dtStatusFailed(data->mesh->init(navData, navDataSize, DT_TILE_FREE_DATA))) {
        dtFree(navData);
        return Fail("initialising the mesh failed");
    }
    data->query = dtAllocNavMeshQuery();
    if (!data->query || dtStatusFailed(data->query->init(data->mesh, std::max(64, s.maxNodes))))
        return Fail("initialising the query failed");
    data->settings = s;
    data->polygons = pmesh.npolys;
    data->bounds = Bounds::FromMinMax(glm::vec3(pmesh.bmin[0], pmesh.bmin[1], pmesh.bmin[2]),
                                      glm::vec3(pmesh.bmax[0], pmesh.bmax[1], pmesh.bmax[2]));
    return data;
}

void NavMeshBuilder::BindLinks(NavSurfaceData& data) {
    const NavMeshBuildSettings& s = surface_.settings();
    const dtNavMesh* mesh = data.mesh;
    const dtMeshTile* tile = mesh->getTile(0);
    std::vector<bool> stored(links_.size(), false);
    if (tile && tile->header) {
        dtPolyRef base = mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            if (con.userId >= links_.size()) continue;
            links_[con.userId].ref = base | static_cast<dtPolyRef>(con.poly);
            stored[con.userId] = true;
        }
    }
    dtQueryFilter all = MakeFilter(NavMesh::kAllAreas);
    const float anywhere = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < links_.size(); ++i) {
        auto& e = links_[i];
        glm::vec3 p;
        float dist;
        glm::vec3 ext(conRad_[i], s.agentClimb + cfg_.ch, conRad_[i]);
        bool startOk = NearestPoly(data, all, e.start, ext, anywhere, p, dist) != 0;
        bool endOk = NearestPoly(data, all, e.end, ext, anywhere, p, dist) != 0;
        if (!stored[i] || !startOk || !endOk) {
            Log::Warning("{}: off-mesh link \"{}\" does not reach the mesh at its {}", who_,
                         e.link->gameObject()->name(), !startOk || !stored[i] ? "start" : "end");
            if (!stored[i]) continue;
        }
        data.links.push_back(e);
    }
}

}  // namespace engine
