/*
 * Answers position and path queries by running Detour on each surface's mesh and combining the
 * results. A path query goes through three stages: NearestPoly snaps a point to a polygon,
 * FindPath finds the chain of polygons between two of them, and StraightPath pulls that chain into
 * corners. MakeFilter and ApplyLinkFlags work as a pair: one builds the mask of areas a query
 * accepts, the other sets the flag that a link shows to it. Results carry the surface and its
 * generation, because polygon references mean nothing on another mesh.
 */
#include "engine/nav/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_world.h"

namespace engine {

namespace {
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 512;
}  // namespace

NavSurfaceData::~NavSurfaceData() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

// Gives each usable link the flag of its area, for example 1 << 3 = 8 for area 3, and any other
// link 0. A polygon without flags matches no include mask, so queries cannot cross it. With `only`
// set, entries of other links keep their flags. The clamp keeps the shift within Detour's 16-bit
// flags.
void NavSurfaceData::ApplyLinkFlags(const OffMeshLink* only, bool forceOff) {
    if (!mesh) return;
    for (auto& l : links) {
        if (only && l.link.get() != only) continue;
        OffMeshLink* link = l.link.get();
        bool on = !forceOff && link && link->usable();
        mesh->setPolyFlags(l.ref, on ? static_cast<unsigned short>(1u << std::clamp(l.area, 0, 15)) : 0);
    }
}

const NavLinkEntry* NavSurfaceData::LinkByRef(dtPolyRef ref) const {
    for (auto& l : links)
        if (l.ref == ref) return &l;
    return nullptr;
}

dtQueryFilter MakeFilter(int areaMask) {
    dtQueryFilter f;
    // The mask -1 for all areas becomes 0xffff, which accepts a polygon with any of the 16 flags.
    f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
    f.setExcludeFlags(0);
    return f;
}

glm::vec3 PathQueryExtents(const NavMeshBuildSettings& s) {
    // The box grows with large agents: a radius of 0.8 searches 1.6 to each side, while 0.3 still
    // searches 1.
    float h = std::max(1.0f, 2.0f * s.agentRadius);
    return glm::vec3(h, std::max(2.0f, s.agentHeight), h);
}

namespace {

// Keeps the closest polygon among the batches Detour hands to process(). best2 starts as the
// squared radius, so the first candidate has to lie within it and later ones have to beat the best
// so far.
struct NearestCollector final : dtPolyQuery {
    const dtNavMeshQuery& q;
    glm::vec3 p;
    float best2;
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    NearestCollector(const dtNavMeshQuery& q, const glm::vec3& p, float radius)
        : q(q),
          p(p),
          best2(std::isfinite(radius) ? radius * radius : std::numeric_limits<float>::infinity()) {}
    void process(const dtMeshTile*, dtPoly** polys, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            if (polys[i]->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            float c[3];
            bool over = false;
            if (dtStatusFailed(q.closestPointOnPoly(refs[i], F(p), c, &over))) continue;
            glm::vec3 d = V(c) - p;
            float d2 = glm::dot(d, d);
            // On equal distance the lower reference wins, so a point on a shared edge gives the
            // same polygon whatever order they arrive in.
            if (d2 <= best2 && (ref == 0 || d2 < best2 || refs[i] < ref)) {
                best2 = d2;
                ref = refs[i];
                nearest = V(c);
            }
        }
    }
};

}  // namespace

dtPolyRef NearestPoly(const NavSurfaceData& d, const dtQueryFilter& f, const glm::vec3& p,
                      const glm::vec3& halfExtents, float radius, glm::vec3& nearest, float& distance) {
    if (!d.query) return 0;
    NearestCollector c(*d.query, p, radius);
    d.query->queryPolygons(F(p), F(halfExtents), &f, &c);
    // On failure `nearest` and `distance` are left unwritten, so callers must test the returned
    // reference first.
    if (!c.ref) return 0;
    nearest = c.nearest;
    distance = std::sqrt(c.best2);
    return c.ref;
}

NavMeshPathStatus FindPath(const NavSurfaceData& d, const dtQueryFilter& f, dtPolyRef startRef,
                           const glm::vec3& start, const glm::vec3& target, std::vector<dtPolyRef>& polys,
                           glm::vec3& end) {
    // The start must already be snapped to startRef; the target is snapped here. For PathInvalid
    // `polys` is empty and `end` is not set, otherwise `end` is a point on the last polygon.
    polys.clear();
    glm::vec3 endPt;
    float endDistance;
    dtPolyRef endRef = NearestPoly(d, f, target, PathQueryExtents(d.settings),
                                   std::numeric_limits<float>::infinity(), endPt, endDistance);
    // A surface without a query also stops here, since NearestPoly then returns 0; findPath below
    // relies on that.
    if (!startRef || !endRef) return NavMeshPathStatus::PathInvalid;
    polys.resize(kMaxPathPolys);
    int n = 0;
    dtStatus st =
        d.query->findPath(startRef, endRef, F(start), F(endPt), &f, polys.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) {
        polys.clear();
        return NavMeshPathStatus::PathInvalid;
    }
    polys.resize(static_cast<size_t>(n));
    // Comparing the last polygon as well catches a chain that was cut off at kMaxPathPolys.
    bool reached = !dtStatusDetail(st, DT_PARTIAL_RESULT) && polys.back() == endRef;
    end = endPt;
    if (!reached) {
        float c[3];
        bool over = false;
        // The chain stops short of the target's polygon, so the path ends at the point of its last
        // polygon closest to the target.
        if (dtStatusSucceed(d.query->closestPointOnPoly(polys.back(), F(target), c, &over))) end = V(c);
    }
    return reached && endDistance <= kPathCompleteDistance ? NavMeshPathStatus::PathComplete
                                                           : NavMeshPathStatus::PathPartial;
}

Status StraightPath(const NavSurfaceData& d, const glm::vec3& start, const glm::vec3& end,
                    const dtPolyRef* polys, int count, std::vector<glm::vec3>& corners) {
    corners.clear();
    if (!d.query || count <= 0) return Error{"no polygons to follow"};
    std::vector<float> pts(kMaxCorners * 3);
    int n = 0;
    dtStatus st = d.query->findStraightPath(F(start), F(end), polys, count, pts.data(), nullptr, nullptr, &n,
                                            kMaxCorners);
    if (dtStatusFailed(st)) return Error{"the corners of the path could not be found"};
    corners.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        corners.push_back(V(&pts[static_cast<size_t>(i) * 3]));
    // Detour reports a full buffer as a detail of a successful status, so this test comes after
    // the corners have been copied and the caller can still use them.
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL))
        return Error{"the path has more than " + std::to_string(kMaxCorners) + " corners",
                     ErrorCode::Truncated};
    return {};
}

// --- NavMeshPath ---------------------------------------------------------------------------------

int NavMeshPath::GetCornersNonAlloc(std::span<glm::vec3> results) const {
    // Copies as many corners as fit, from the start of the path, and returns how many were
    // written.
    size_t n = std::min(results.size(), corners_.size());
    std::copy_n(corners_.begin(), n, results.begin());
    return static_cast<int>(n);
}

void NavMeshPath::ClearCorners() {
    // Leaves surface, generation and target as they are; CalculatePath resets surface and target
    // itself.
    corners_.clear();
    polygons.clear();
    status_ = NavMeshPathStatus::PathInvalid;
}

float NavMeshPath::length() const {
    float len = 0.0f;
    for (size_t i = 1; i < corners_.size(); ++i)
        len += glm::distance(corners_[i - 1], corners_[i]);
    return len;
}

// --- NavMesh -------------------------------------------------------------------------------------

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, int areaMask) {
    hit = NavMeshHit{};
    hit.position = source;
    hit.distance = std::numeric_limits<float>::infinity();
    auto* world = NavWorld::Find();
    // The negated test also turns away a NaN distance.
    if (!world || !(maxDistance >= 0.0f)) return false;
    dtQueryFilter f = MakeFilter(areaMask);
    // An infinite maxDistance is allowed; the search box is capped at 1e4 while NearestPoly still
    // gets the uncapped radius.
    glm::vec3 ext(std::min(maxDistance, 1e4f));
    bool found = false;
    for (auto* s : world->surfaces()) {
        auto* d = s->data();
        if (!d) continue;
        glm::vec3 p;
        float dist;
        dtPolyRef ref = NearestPoly(*d, f, source, ext, maxDistance, p, dist);
        // Only a strictly closer point replaces the hit, so on a tie the surface listed first
        // wins.
        if (!ref || (found && dist >= hit.distance)) continue;
        found = true;
        hit.hit = true;
        hit.position = p;
        hit.distance = dist;
        const dtMeshTile* tile = nullptr;
        const dtPoly* poly = nullptr;
        if (dtStatusSucceed(d->mesh->getTileAndPolyByRef(ref, &tile, &poly))) hit.mask = 1 << poly->getArea();
    }
    return found;
}

bool NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                            NavMeshPath& path) {
    path.ClearCorners();
    path.surface = nullptr;
    path.target = target;
    auto* world = NavWorld::Find();
    if (!world) return false;
    dtQueryFilter f = MakeFilter(areaMask);
    bool found = false;
    // A path never spans two surfaces: start and target are both looked up on the same one, each
    // within its own query extents.
    for (auto* s : world->surfaces()) {
        auto* d = s->data();
        if (!d) continue;
        glm::vec3 start;
        float dist;
        dtPolyRef startRef = NearestPoly(*d, f, source, PathQueryExtents(d->settings),
                                         std::numeric_limits<float>::infinity(), start, dist);
        if (!startRef) continue;
        std::vector<dtPolyRef> polys;
        glm::vec3 end;
        NavMeshPathStatus st = FindPath(*d, f, startRef, start, target, polys, end);
        if (st == NavMeshPathStatus::PathInvalid) continue;
        // A complete path wins; otherwise the first partial one is kept.
        if (found && st != NavMeshPathStatus::PathComplete) continue;
        std::vector<glm::vec3> corners;
        Status straight = StraightPath(*d, start, end, polys.data(), static_cast<int>(polys.size()), corners);
        // A truncated result still has usable corners; any other error moves on to the next
        // surface.
        if (!straight && straight.code() != ErrorCode::Truncated) continue;
        // A path cut at its corner limit ends short of the target.
        if (!straight) st = NavMeshPathStatus::PathPartial;
        path.Set(st, std::move(corners));
        path.polygons.assign(polys.begin(), polys.end());
        path.surface = s;
        path.generation = d->generation;
        found = true;
        if (st == NavMeshPathStatus::PathComplete) break;
    }
    return found;
}

bool NavMesh::BuildAll() {
    auto* world = NavWorld::Find();
    if (!world) return true;
    // Works on a copy of the list, so the loop does not depend on the world's own list staying
    // unchanged during the builds. References that are null by their turn are skipped.
    std::vector<Ref<NavMeshSurface>> surfaces(world->surfaces().begin(), world->surfaces().end());
    bool ok = true;
    for (auto& s : surfaces) {
        if (!s) continue;
        if (auto st = s->BuildNavMesh(); !st) {
            Log::Error("{}", st.error());
            ok = false;
        }
    }
    return ok;
}

}  // namespace engine
