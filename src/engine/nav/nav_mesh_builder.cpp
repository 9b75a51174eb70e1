/*
 * Turns the scene's colliders and off-mesh links into a Detour navigation mesh through Recast, one
 * tile at a time, and on a later run rebuilds just the tiles whose input changed. Geometry and
 * links are gathered first; PlanTiles then lays the grid, hashes the input of each tile and queues
 * those the previous mesh cannot supply. BuildTiles runs BuildTile for the queue on pool threads,
 * where a job writes to its own Tile alone and reads the gathered arrays. Commit puts the results
 * into the old mesh or a fresh one, and BindLinks then looks up where Detour stored each link. The
 * surface's data is not changed before Commit, so a failure up to then leaves the old mesh whole.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/thread_pool.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {

// Overloads for the Recast types BuildTile allocates, so that its many early returns free whatever
// stages have finished.
struct RcDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RcDeleter>;

// Recast's own limit on one heightfield, kept for the whole grid so that a mistaken cell size
// fails clearly instead of running out of memory.
constexpr int64_t kMaxCells = 64ll * 1024 * 1024;
constexpr int kMinTileSize = 16;
// Detour's 32-bit polygon references: tile and polygon bits share 22, the salt takes the rest.
constexpr int kTileAndPolyBits = 22;
// At most 16384 tiles, which leaves 8 of the 22 shared bits, or 256 polygons, for a tile.
constexpr int kMaxTileBits = 14;
// A link start this close to a tile's edge counts toward both tiles' input; Detour stores the
// link in the one that holds the start.
constexpr float kLinkEdgeSlack = 1e-3f;

// Sets one bit per known layer name. Unknown names are collected in errors and add no bit, so a
// misspelt layer does not stop the build. An empty list gives 0, which for obstacles means none.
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

// Infinity would pass the comparison alone, and the cell sizes are divisors in PlanTiles.
bool Positive(float v) {
    return std::isfinite(v) && v > 0.0f;
}

// The level destroys objects and rebuilds in one frame: what is about to go is not geometry.
bool DestroyPending(const Component* c) {
    return c->destroyRequested() || !c->gameObject() || c->gameObject()->destroyPendingInHierarchy();
}

// The smallest number of bits whose power of two holds count: 1 gives 0, 9 gives 4 and 16 gives 4
// as well.
int BitsFor(int64_t count) {
    int bits = 0;
    while ((int64_t{1} << bits) < count)
        ++bits;
    return bits;
}

// FNV-1a over 32-bit words: a digest of one tile's input.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void Word(uint32_t w) {
        h ^= w;
        h *= 1099511628211ull;
    }
    // Floats enter by bit pattern, so the slightest change counts, and 0.0 differs from -0.0. A
    // needless difference costs just a tile rebuild.
    void Add(float f) {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Add(const glm::vec3& v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

}  // namespace

// --- RecastLog -----------------------------------------------------------------------------------

void RecastLog::doResetLog() {
    errors_.clear();
    warnings_.clear();
}

// The text is cut by length and a negative length gives an empty string. Progress messages are
// dropped; errors end up in the failure text through Reasons.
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

// Adds messages not yet present, as many tiles tend to report the same thing.
void RecastLog::Merge(const RecastLog& other) {
    auto add = [](std::vector<std::string>& to, const std::vector<std::string>& from) {
        for (auto& m : from)
            if (std::find(to.begin(), to.end(), m) == to.end()) to.push_back(m);
    };
    add(errors_, other.errors_);
    add(warnings_, other.warnings_);
}

// --- NavMeshBuilder ------------------------------------------------------------------------------

// One grid cell's input and, once built, its Detour data.
struct NavMeshBuilder::Tile {
    int x = 0, z = 0;
    float bmin[3]{}, bmax[3]{};  // without the border
    std::vector<int> tris;       // triangles reaching the tile or its border
    std::vector<int> links;      // links that may start in the tile
    RecastLog log;
    std::string error;
    // Allocated by dtCreateNavMeshData and owned by the tile until addTile succeeds. It stays null
    // when the tile failed or has nothing walkable.
    unsigned char* data = nullptr;
    int size = 0;
    int polygons = 0;

    Tile() = default;
    // A copy would free data twice.
    Tile(const Tile&) = delete;
    Tile& operator=(const Tile&) = delete;
    ~Tile() { dtFree(data); }
    std::pair<int, int> cell() const { return {x, z}; }
};

// Both the surface and the previous data are borrowed and must outlive the builder; Commit later
// compares the previous pointer with the data it is given.
NavMeshBuilder::NavMeshBuilder(const NavMeshSurface& surface, const NavSurfaceData* previous)
    : surface_(surface),
      previous_(previous),
      who_("NavMeshSurface \"" + surface.gameObject()->name() + "\"") {}

NavMeshBuilder::~NavMeshBuilder() = default;

Error NavMeshBuilder::Fail(const std::string& what) const {
    return Error{who_ + ": " + what + log_.Reasons()};
}

Status NavMeshBuilder::GatherGeometry() {
    const NavMeshBuildSettings& s = surface_.settings();
    if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) ||
        s.agentRadius < 0.0f || s.agentClimb < 0.0f)
        return Fail("cell size, cell height and agent height must be positive");
    if (s.tileSize > 0 && s.tileSize < kMinTileSize)
        return Fail("the tile size must be 0 (one tile) or at least " + std::to_string(kMinTileSize) +
                    " cells");

    std::string errors;
    // An empty layer list means every layer. A collider on a layer in both masks counts as an
    // obstacle.
    uint32_t geometryMask =
        surface_.layers().empty() ? 0xffffffffu : MaskOf(surface_.layers(), "geometry", errors);
    uint32_t obstacleMask = MaskOf(surface_.obstacleLayers(), "obstacle", errors);
    if (!errors.empty()) Log::Warning("{}: {}", who_, errors);

    if (auto* physics = PhysicsWorld::Find()) {
        for (auto* c : physics->colliders()) {
            if (c->isTrigger() || dynamic_cast<CharacterController*>(c) || DestroyPending(c)) continue;
            // Bodies moved by the simulation are not level geometry; kinematic ones count as they
            // stand now.
            if (auto* rb = c->attachedRigidbody(); rb && !rb->isKinematic()) continue;
            if (surface_.childrenOnly() && !c->transform()->IsChildOf(surface_.transform())) continue;
            uint32_t bit = 1u << c->gameObject()->layer();
            bool obstacle = (obstacleMask & bit) != 0;
            if (!obstacle && !(geometryMask & bit)) continue;
            // The arrays are shared by all colliders, so the slope test must cover the new
            // triangles alone. With 20 triangles present and 12 appended, firstTri is 20 and
            // areas_ grows to 32; running over the first 20 again could make an obstacle walkable.
            size_t firstTri = tris_.size() / 3;
            c->AppendTriangles(verts_, tris_);
            // New triangles start at area 0, which Recast treats as unwalkable. Obstacles keep it:
            // they are still rasterised, so they block the space they fill without offering a
            // floor.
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

void NavMeshBuilder::GatherLinks() {
    const NavMeshBuildSettings& s = surface_.settings();
    // The counter carries on from the last build, so the number of a link that has gone is not
    // handed to a new one.
    if (previous_) nextLinkId_ = previous_->nextLinkId;
    for (auto* l : NavWorld::Get().links()) {
        if (DestroyPending(l)) continue;
        if (surface_.childrenOnly() && !l->transform()->IsChildOf(surface_.transform())) continue;
        NavLinkEntry e;
        e.link = l;
        e.start = l->startPosition();
        e.end = l->endPosition();
        // The area becomes a bit in Detour's 16-bit polygon flags, so it has to stay within 0 to
        // 15.
        e.area = std::clamp(l->area(), 0, 15);
        unsigned id = 0;
        bool known = false;
        if (previous_)
            if (auto it = previous_->linkIds.find(l->instanceId()); it != previous_->linkIds.end()) {
                // A link keeps its number between builds. The number is part of the tile digest
                // and is stored in the mesh, so a new one would force a rebuild and break the
                // match in BindLinks for tiles that are reused.
                id = it->second;
                known = true;
            }
        if (!known) id = nextLinkId_++;
        linkIdOf_[l->instanceId()] = id;
        linkIds_.push_back(id);
        // These arrays run parallel to links_ and must grow together. The radius is at least two
        // cells: agent radius 0.5 with cell size 0.3 gives 0.6.
        linkRadius_.push_back(std::max(s.agentRadius, s.cellSize * 2.0f));
        linkDir_.push_back(l->biDirectional() ? DT_OFFMESH_CON_BIDIR : 0);
        links_.push_back(e);
    }
}

Status NavMeshBuilder::PlanTiles() {
    const NavMeshBuildSettings& s = surface_.settings();
    rcConfig& cfg = cfg_;
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentSlope;
    // World units become cells, rounded to the cautious side: height and radius up, climb down.
    // With cell size 0.3 and cell height 0.2, height 1.9 becomes 10, climb 0.5 becomes 2 and
    // radius 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Areas are divided by the area of a cell: 2 square units at cell size 0.3 make 22 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(s.mergeRegionArea / (cfg.cs * cfg.cs));
    // Detour polygons hold no more than six vertices.
    cfg.maxVertsPerPoly = 6;
    // A spacing below 0.9 of a cell becomes 0, which turns Recast's height sampling off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f * cfg.cs ? 0.0f : s.detailSampleDistance;
    cfg.detailSampleMaxError = s.detailSampleMaxError;

    float bmin[3], bmax[3];
    rcCalcBounds(&verts_[0].x, static_cast<int>(verts_.size()), bmin, bmax);
    // Room above the highest floor for the agent to stand in.
    bmax[1] += s.agentHeight;
    bmin_ = glm::vec3(bmin[0], bmin[1], bmin[2]);
    bmax_ = glm::vec3(bmax[0], bmax[1], bmax[2]);
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // The product is taken in 64 bits, as two large int sides could overflow. The whole area
    // counts here even when it is split into tiles.
    if (static_cast<int64_t>(gw) * gh > kMaxCells) return Fail("the geometry is too large for the cell size");

    // The grid. Tiles lie on a lattice from an origin that stays put while the geometry keeps
    // within it, so that a rebuild finds the same tiles with the same input.
    NavSurfaceData::Tiling& t = tiling_;
    t.single = s.tileSize <= 0;
    cfg.tileSize = t.single ? 0 : s.tileSize;
    // A tile is built with this margin of its neighbours' geometry, so that erosion and regions
    // come out right at its edge. A radius of 2 cells gives 5. A single tile has no neighbours and
    // needs none.
    cfg.borderSize = t.single ? 0 : cfg.walkableRadius + 3;
    // The digests leave the build settings out, so tiles can be compared only while the settings
    // are equal.
    const NavSurfaceData* p = previous_ && previous_->mesh && previous_->settings == s ? previous_ : nullptr;
    int nx = 1, nz = 1;
    if (t.single) {
        t.originX = bmin[0];
        t.originZ = bmin[2];
        t.tileWidth = bmax[0] - bmin[0];
        t.tileDepth = bmax[2] - bmin[2];
    } else {
        t.tileWidth = t.tileDepth = static_cast<float>(s.tileSize) * cfg.cs;
        // The old origin holds while it is not beyond the new minimum. Otherwise it snaps down to
        // a multiple of the tile width: at width 19.2 a minimum of -5 gives -19.2, and a later
        // minimum of -10 still keeps that origin.
        bool keep = p && !p->tiling.single && p->tiling.originX <= bmin[0] && p->tiling.originZ <= bmin[2];
        t.originX = keep ? p->tiling.originX : std::floor(bmin[0] / t.tileWidth) * t.tileWidth;
        t.originZ = keep ? p->tiling.originZ : std::floor(bmin[2] / t.tileDepth) * t.tileDepth;
        nx = std::max(1, static_cast<int>(std::ceil((bmax[0] - t.originX) / t.tileWidth)));
        nz = std::max(1, static_cast<int>(std::ceil((bmax[2] - t.originZ) / t.tileDepth)));
        if (BitsFor(int64_t{nx} * nz) > kMaxTileBits)
            return Fail("the geometry is too large for the tile size");
    }
    int tileBits = BitsFor(int64_t{nx} * nz);
    // Nine tiles need 4 bits, giving room for 16 tiles of 262144 polygons each. A single tile
    // needs none and gets all 22 bits for polygons.
    t.maxTiles = 1 << tileBits;
    t.maxPolys = 1 << (kTileAndPolyBits - tileBits);

    // Which triangles and links reach each tile.
    const float reach = static_cast<float>(cfg.borderSize) * cfg.cs;
    // Clamping sends a position outside the grid to the nearest cell, so the margin added below
    // cannot index past the lists.
    auto cellX = [&](float x) {
        return std::clamp(static_cast<int>(std::floor((x - t.originX) / t.tileWidth)), 0, nx - 1);
    };
    auto cellZ = [&](float z) {
        return std::clamp(static_cast<int>(std::floor((z - t.originZ) / t.tileDepth)), 0, nz - 1);
    };
    std::vector<std::vector<int>> trisOf(static_cast<size_t>(nx) * nz), linksOf(trisOf.size());
    const int ntris = static_cast<int>(tris_.size() / 3);
    for (int i = 0; i < ntris; ++i) {
        if (t.single) {
            trisOf[0].push_back(i);
            continue;
        }
        const glm::vec3 &a = verts_[tris_[i * 3]], &b = verts_[tris_[i * 3 + 1]],
                        &c = verts_[tris_[i * 3 + 2]];
        // Uses the triangle's bounding box, so a cell may list a triangle that misses it, which
        // does no harm. With origin -19.2, width 19.2 and reach 1.5, a triangle from x 1 to 4
        // spans -0.5 to 5.5 and goes to columns 0 and 1.
        int x0 = cellX(std::min({a.x, b.x, c.x}) - reach), x1 = cellX(std::max({a.x, b.x, c.x}) + reach);
        int z0 = cellZ(std::min({a.z, b.z, c.z}) - reach), z1 = cellZ(std::max({a.z, b.z, c.z}) + reach);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                trisOf[static_cast<size_t>(z) * nx + x].push_back(i);
    }
    for (int i = 0; i < static_cast<int>(links_.size()); ++i) {
        const glm::vec3& st = links_[i].start;
        for (int z = cellZ(st.z - kLinkEdgeSlack); z <= cellZ(st.z + kLinkEdgeSlack); ++z)
            for (int x = cellX(st.x - kLinkEdgeSlack); x <= cellX(st.x + kLinkEdgeSlack); ++x)
                linksOf[static_cast<size_t>(z) * nx + x].push_back(i);
    }

    // Tiles without input are left out; the rest are built unless the previous mesh holds
    // them from the same input.
    size_t withInput = 0;
    for (auto& list : trisOf)
        withInput += !list.empty();
    // Patching needs exactly the same lattice, since a Detour mesh fixes its origin and tile size
    // at init. It fixes its capacity too, hence the check that the tiles with input still fit.
    incremental_ = p && p->tiling.single == t.single && p->tiling.originX == t.originX &&
                   p->tiling.originZ == t.originZ && p->tiling.tileWidth == t.tileWidth &&
                   p->tiling.tileDepth == t.tileDepth && withInput <= static_cast<size_t>(p->tiling.maxTiles);
    if (incremental_) {
        // The old mesh keeps its limits even if the grid now needs other bit counts, and BuildTile
        // must check polygons against what that mesh can address.
        t.maxTiles = p->tiling.maxTiles;
        t.maxPolys = p->tiling.maxPolys;
    }
    for (int z = 0; z < nz; ++z) {
        for (int x = 0; x < nx; ++x) {
            size_t idx = static_cast<size_t>(z) * nx + x;
            // Links listed for a cell without triangles are dropped with it; BindLinks then warns
            // that they do not reach the mesh.
            if (trisOf[idx].empty()) continue;
            auto tile = std::make_unique<Tile>();
            tile->x = x;
            tile->z = z;
            tile->tris = std::move(trisOf[idx]);
            tile->links = std::move(linksOf[idx]);
            if (t.single) {
                rcVcopy(tile->bmin, bmin);
                rcVcopy(tile->bmax, bmax);
            } else {
                tile->bmin[0] = t.originX + static_cast<float>(x) * t.tileWidth;
                tile->bmin[2] = t.originZ + static_cast<float>(z) * t.tileDepth;
                tile->bmax[0] = tile->bmin[0] + t.tileWidth;
                tile->bmax[2] = tile->bmin[2] + t.tileDepth;
                // Heights from the tile's own triangles, on one lattice of cell heights for all.
                float lo = std::numeric_limits<float>::infinity(), hi = -lo;
                for (int tri : tile->tris)
                    for (int k = 0; k < 3; ++k) {
                        float y = verts_[tris_[tri * 3 + k]].y;
                        lo = std::min(lo, y);
                        hi = std::max(hi, y);
                    }
                tile->bmin[1] = std::floor(lo / cfg.ch) * cfg.ch;
                tile->bmax[1] = hi + s.agentHeight;
            }
            Digest d;
            d.Word(static_cast<uint32_t>(x));
            d.Word(static_cast<uint32_t>(z));
            for (int k = 0; k < 3; ++k) {
                d.Add(tile->bmin[k]);
                d.Add(tile->bmax[k]);
            }
            // Vertices are hashed by position, not by index, because indices shift when an earlier
            // collider gains or loses vertices.
            for (int tri : tile->tris) {
                for (int k = 0; k < 3; ++k)
                    d.Add(verts_[tris_[tri * 3 + k]]);
                d.Word(areas_[tri]);
            }
            for (int li : tile->links) {
                const NavLinkEntry& e = links_[li];
                d.Word(linkIds_[li]);
                d.Add(e.start);
                d.Add(e.end);
                d.Add(linkRadius_[li]);
                // The area takes the low bits and the direction starts at bit 8, so the two cannot
                // mix.
                d.Word(static_cast<uint32_t>(e.area) | (static_cast<uint32_t>(linkDir_[li]) << 8));
            }
            // Each cell with input gets a record, even if it turns out to have no polygons, so
            // that an unchanged empty tile is not built again next time.
            auto& record = records_[tile->cell()];
            record.input = d.h;
            if (incremental_) {
                auto old = p->tiles.find(tile->cell());
                if (old != p->tiles.end() && old->second.input == d.h) {
                    record.polygons = old->second.polygons;
                    // Same input: the tile already in the mesh stays, its polygon count is carried
                    // over and nothing is queued.
                    continue;
                }
            }
            tiles_.push_back(std::move(tile));
        }
    }
    // Cells that had input last time and have none now must be taken out of the mesh.
    if (incremental_)
        for (auto& [cell, record] : p->tiles)
            if (!records_.count(cell)) removed_.push_back(cell);
    return {};
}

// Runs the Recast stages in sequence and leaves either an error, Detour data, or neither when
// nothing is walkable. It runs on several threads at once, so it must not write to the builder;
// even messages go to the tile's own log.
void NavMeshBuilder::BuildTile(Tile& t) const {
    const NavMeshBuildSettings& s = surface_.settings();
    // A copy, because the bounds and grid size differ per tile.
    rcConfig cfg = cfg_;
    rcVcopy(cfg.bmin, t.bmin);
    rcVcopy(cfg.bmax, t.bmax);
    if (tiling_.single) {
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    } else {
        // The margin lies on both sides: 64 cells with a border of 5 make 74. The world bounds
        // grow by the same amount to match.
        cfg.width = cfg.height = cfg.tileSize + cfg.borderSize * 2;
        const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
        cfg.bmin[0] -= pad;
        cfg.bmin[2] -= pad;
        cfg.bmax[0] += pad;
        cfg.bmax[2] += pad;
    }
    RecastLog& log = t.log;

    std::vector<int> tris;
    std::vector<unsigned char> areas;
    tris.reserve(t.tris.size() * 3);
    areas.reserve(t.tris.size());
    for (int tri : t.tris) {
        // Just the index triples are copied; they still point into the shared vertex array.
        tris.insert(tris.end(), tris_.begin() + tri * 3, tris_.begin() + tri * 3 + 3);
        areas.push_back(areas_[tri]);
    }

    RcPtr<rcHeightfield> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&log, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        t.error = "out of memory for the heightfield";
        return;
    }
    if (!rcRasterizeTriangles(&log, &verts_[0].x, static_cast<int>(verts_.size()), tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *hf, cfg.walkableClimb)) {
        t.error = "rasterising failed";
        return;
    }
    // This filter can make spans walkable again, so it comes before the ledge and headroom
    // filters, which may still reject them.
    rcFilterLowHangingWalkableObstacles(&log, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&log, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&log, cfg.walkableHeight, *hf);

    RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&log, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        t.error = "building the compact heightfield failed";
        return;
    }
    // Later stages need the compact form alone. Freeing the spans now lowers peak memory while
    // many tiles are built at once.
    hf.reset();
    // Takes the agent's radius off the walkable area, so that paths can treat the agent as a
    // point.
    if (!rcErodeWalkableArea(&log, cfg.walkableRadius, *chf)) {
        t.error = "eroding failed";
        return;
    }
    bool regions = true;
    switch (s.partition) {
        // Watershed regions grow from the distance field, so that has to be built first; the other
        // two partitions do without it.
        case NavMeshPartition::Watershed:
            regions = rcBuildDistanceField(&log, *chf) &&
                      rcBuildRegions(&log, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Monotone:
            regions =
                rcBuildRegionsMonotone(&log, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
            break;
        case NavMeshPartition::Layers:
            regions = rcBuildLayerRegions(&log, *chf, cfg.borderSize, cfg.minRegionArea);
            break;
    }
    if (!regions) {
        t.error = "region building failed";
        return;
    }
    RcPtr<rcContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&log, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        t.error = "contour building failed";
        return;
    }
    RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&log, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        t.error = "polygon mesh building failed";
        return;
    }
    RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&log, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        t.error = "detail mesh building failed";
        return;
    }
    // A tile with nothing walkable stays out of the mesh.
    if (pmesh->npolys == 0) return;
    // Detour indexes a tile's vertices with 16 bits and would refuse the tile without giving a
    // reason.
    if (pmesh->nverts >= 0xffff) {
        t.error = "too many vertices for one tile";
        return;
    }
    if (pmesh->npolys > tiling_.maxPolys) {
        t.error = "too many polygons for one tile (a smaller tile size helps)";
        return;
    }
    // Ground is area 0 with flag bit 0, the same rule as the links below, where area 3 gives flag
    // 8. A polygon with no flag set would be rejected by Detour's query filter.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->areas[i] = 0;
        pmesh->flags[i] = 1;
    }

    std::vector<float> conVerts, conRad;
    std::vector<unsigned char> conDir, conArea;
    std::vector<unsigned short> conFlags;
    std::vector<unsigned int> conId;
    for (int li : t.links) {
        const NavLinkEntry& e = links_[li];
        // Six floats for each link, start then end; the other link arrays hold one entry each.
        conVerts.insert(conVerts.end(), {e.start.x, e.start.y, e.start.z, e.end.x, e.end.y, e.end.z});
        conRad.push_back(linkRadius_[li]);
        conDir.push_back(linkDir_[li]);
        conArea.push_back(static_cast<unsigned char>(e.area));
        conFlags.push_back(static_cast<unsigned short>(1u << e.area));
        conId.push_back(linkIds_[li]);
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
    params.offMeshConCount = static_cast<int>(conId.size());
    // Detour takes these in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // Detour's tile y is the grid's z. Commit finds tiles by the same pair and layer 0.
    params.tileX = t.x;
    params.tileY = t.z;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds, while those in cfg still include it.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &t.data, &t.size)) {
        t.error = "creating the mesh data failed";
        return;
    }
    t.polygons = pmesh->npolys;
}

Status NavMeshBuilder::BuildTiles() {
    // Tiles share nothing they write to, so no locking is needed. The loop below reads the results
    // and relies on every job having finished.
    ThreadPool::Shared().ParallelFor(tiles_.size(), [&](size_t i) { BuildTile(*tiles_[i]); });
    // Messages and failures in grid order, whatever order the tiles finished in.
    for (auto& t : tiles_) {
        log_.Merge(t->log);
        // The first failing tile in grid order stops the build, and the message carries that
        // tile's own Recast errors.
        if (!t->error.empty())
            return Error{who_ + ": tile (" + std::to_string(t->x) + ", " + std::to_string(t->z) +
                         "): " + t->error + t->log.Reasons()};
        records_[t->cell()].polygons = t->polygons;
    }
    return {};
}

Status NavMeshBuilder::Commit(std::unique_ptr<NavSurfaceData>& data) {
    const NavMeshBuildSettings& s = surface_.settings();
    int polygons = 0, inMesh = 0;
    // The records cover reused tiles as well as new ones, so this is the total for the whole mesh.
    // It is checked before anything changes.
    for (auto& [cell, record] : records_) {
        polygons += record.polygons;
        inMesh += record.polygons > 0;
    }
    if (polygons == 0) return Fail("no walkable surface");

    std::unique_ptr<NavSurfaceData> fresh;
    // The old mesh is patched only if data is still the object the plan was compared with.
    // Otherwise a fresh one is filled and handed over at the end, so a failed init leaves the
    // caller's data alone.
    NavSurfaceData* target = incremental_ && data.get() == previous_ ? data.get() : nullptr;
    if (!target) {
        fresh = std::make_unique<NavSurfaceData>();
        fresh->mesh = dtAllocNavMesh();
        dtNavMeshParams params{};
        params.orig[0] = tiling_.originX;
        params.orig[1] = bmin_.y;
        params.orig[2] = tiling_.originZ;
        params.tileWidth = tiling_.tileWidth;
        params.tileHeight = tiling_.tileDepth;
        params.maxTiles = tiling_.maxTiles;
        params.maxPolys = tiling_.maxPolys;
        if (!fresh->mesh || dtStatusFailed(fresh->mesh->init(&params)))
            return Fail("initialising the mesh failed");
        fresh->query = dtAllocNavMeshQuery();
        if (!fresh->query || dtStatusFailed(fresh->query->init(fresh->mesh, std::max(64, s.maxNodes))))
            return Fail("initialising the query failed");
        target = fresh.get();
        incremental_ = false;
    }

    dtNavMesh& mesh = *target->mesh;
    // Does nothing when the cell holds no tile. The mesh frees the tile's data itself, since it
    // was added with DT_TILE_FREE_DATA.
    auto removeAt = [&](std::pair<int, int> cell) {
        if (dtTileRef ref = mesh.getTileRefAt(cell.first, cell.second, 0))
            mesh.removeTile(ref, nullptr, nullptr);
    };
    auto area = [&](std::pair<int, int> cell) {
        glm::vec3 lo(tiling_.originX + static_cast<float>(cell.first) * tiling_.tileWidth, 0.0f,
                     tiling_.originZ + static_cast<float>(cell.second) * tiling_.tileDepth);
        return Bounds::FromMinMax(lo, lo + glm::vec3(tiling_.tileWidth, 0.0f, tiling_.tileDepth));
    };
    report_ = {};
    report_.full = !incremental_;
    // Removal comes first because it frees slots: the capacity check in PlanTiles counted the
    // tiles with input, not the ones about to go.
    for (auto cell : removed_) {
        removeAt(cell);
        report_.builtTiles.push_back(area(cell));
    }
    for (auto& t : tiles_) {
        // Detour refuses a second tile at an occupied position, so the old one has to go before
        // the new one is added.
        if (incremental_) removeAt(t->cell());
        report_.builtTiles.push_back(area(t->cell()));
        // Nothing walkable any more: the old tile is gone, none replaces it, and the record stays
        // with zero polygons.
        if (!t->data) continue;
        // Only running out of memory fails here: that tile is missing until the next build.
        if (dtStatusFailed(mesh.addTile(t->data, t->size, DT_TILE_FREE_DATA, 0, nullptr))) {
            Log::Warning("{}: tile ({}, {}) could not be added to the mesh", who_, t->x, t->z);
            polygons -= t->polygons;
            --inMesh;
            // Without a record the next build finds no matching digest and tries this tile again.
            // The data still belongs to the Tile, which frees it.
            records_.erase(t->cell());
            continue;
        }
        t->data = nullptr;  // the mesh owns it now
    }
    report_.tilesBuilt = static_cast<int>(tiles_.size());
    report_.tiles = inMesh;

    target->settings = s;
    target->tiling = tiling_;
    // The maps are moved out and the builder is left without them, so Commit can run once per
    // builder. The stored settings, tiling and digests are what the next build compares with.
    target->tiles = std::move(records_);
    target->linkIds = std::move(linkIdOf_);
    target->nextLinkId = nextLinkId_;
    target->polygons = polygons;
    target->bounds = Bounds::FromMinMax(bmin_, bmax_);
    if (fresh) data = std::move(fresh);
    return {};
}

// Needs the committed mesh. References are looked up anew for reused tiles too, as the entries
// gathered in this run do not have them yet.
void NavMeshBuilder::BindLinks(NavSurfaceData& data) {
    const NavMeshBuildSettings& s = surface_.settings();
    const dtNavMesh* mesh = data.mesh;
    std::map<unsigned, size_t> indexOf;
    for (size_t i = 0; i < links_.size(); ++i)
        indexOf[linkIds_[i]] = i;
    std::vector<bool> stored(links_.size(), false);
    for (int ti = 0; ti < mesh->getMaxTiles(); ++ti) {
        const dtMeshTile* tile = mesh->getTile(ti);
        // Unused slots have no header.
        if (!tile || !tile->header) continue;
        dtPolyRef base = mesh->getPolyRefBase(tile);
        for (int i = 0; i < tile->header->offMeshConCount; ++i) {
            const dtOffMeshConnection& con = tile->offMeshCons[i];
            auto it = indexOf.find(con.userId);
            // Skips connections that match no gathered link and keeps the first match for each of
            // the others.
            if (it == indexOf.end() || stored[it->second]) continue;
            // The base holds the tile and its salt, and the connection's polygon index fills the
            // low bits.
            links_[it->second].ref = base | static_cast<dtPolyRef>(con.poly);
            stored[it->second] = true;
        }
    }
    data.links.clear();
    dtQueryFilter all = MakeFilter(NavMesh::kAllAreas);
    const float anywhere = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < links_.size(); ++i) {
        auto& e = links_[i];
        glm::vec3 p;
        float dist;
        // Half extents of the search box at each end. With a link radius of 0.6, climb 0.5 and
        // cell height 0.2 it reaches 0.6 sideways and 0.7 up and down.
        glm::vec3 ext(linkRadius_[i], s.agentClimb + s.cellHeight, linkRadius_[i]);
        bool startOk = NearestPoly(data, all, e.start, ext, anywhere, p, dist) != 0;
        bool endOk = NearestPoly(data, all, e.end, ext, anywhere, p, dist) != 0;
        if (!stored[i] || !startOk || !endOk) {
            Log::Warning("{}: off-mesh link \"{}\" does not reach the mesh at its {}", who_,
                         e.link->gameObject()->name(), !startOk || !stored[i] ? "start" : "end");
            // A link that Detour did not store has no reference and is left out. One that is
            // stored but has an end off the mesh is kept after the warning.
            if (!stored[i]) continue;
        }
        data.links.push_back(e);
    }
}

}  // namespace engine
