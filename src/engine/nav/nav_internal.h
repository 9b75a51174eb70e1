#pragma once
// Detour side of the navigation layer. Included only by the navigation sources.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/math/bounds.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"

namespace engine {

// Walkable polygons carry the flag of their area (1 << area); a link switched off carries none.
struct NavLinkEntry {
    Ref<OffMeshLink> link;
    dtPolyRef ref = 0;
    glm::vec3 start{0.0f}, end{0.0f};
    int area = 0;
};

struct NavSurfaceData {
    NavSurfaceData() = default;
    NavSurfaceData(const NavSurfaceData&) = delete;
    NavSurfaceData& operator=(const NavSurfaceData&) = delete;
    ~NavSurfaceData();

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::vector<NavLinkEntry> links;
    NavMeshBuildSettings settings;
    uint64_t generation = 0;
    Bounds bounds;
    int polygons = 0;

    // How the mesh is cut into tiles. A rebuild with the same settings whose geometry still
    // starts at or beyond the origin replaces tiles in this mesh; otherwise it makes a new one.
    struct Tiling {
        bool single = false;
        float originX = 0.0f, originZ = 0.0f;
        float tileWidth = 0.0f, tileDepth = 0.0f;  // along x and z
        int maxTiles = 0, maxPolys = 0;
    } tiling;
    // Every tile that had input at the last build, by grid cell (x, z), with a digest of that
    // input; tiles without walkable polygons are kept here but not in the mesh.
    struct TileRecord {
        uint64_t input = 0;
        int polygons = 0;
    };
    std::map<std::pair<int, int>, TileRecord> tiles;
    // The id each link component's connection carries in the tiles (by instance id), stable
    // across rebuilds so that tiles left alone still name their links.
    std::map<int64_t, unsigned> linkIds;
    unsigned nextLinkId = 0;

    void ApplyLinkFlags(const OffMeshLink* only = nullptr, bool forceOff = false);
    const NavLinkEntry* LinkByRef(dtPolyRef ref) const;
};

inline const float* F(const glm::vec3& v) {
    return &v.x;
}
inline glm::vec3 V(const float* f) {
    return glm::vec3(f[0], f[1], f[2]);
}

dtQueryFilter MakeFilter(int areaMask);
// The walkable polygon nearest to `p` (true distance) within `radius` and the box `halfExtents`.
dtPolyRef NearestPoly(const NavSurfaceData& d, const dtQueryFilter& f, const glm::vec3& p,
                      const glm::vec3& halfExtents, float radius, glm::vec3& nearest, float& distance);
// How far around a path end the mesh is searched.
glm::vec3 PathQueryExtents(const NavMeshBuildSettings& s);
// How near the target the end of a complete path must lie.
constexpr float kPathCompleteDistance = 0.5f;
// A path over one surface; returns the status and fills the path.
NavMeshPathStatus FindPath(const NavSurfaceData& d, const dtQueryFilter& f, dtPolyRef startRef,
                           const glm::vec3& start, const glm::vec3& target, std::vector<dtPolyRef>& polys,
                           glm::vec3& end);
// Corners along polygons from `start` to `end`. A Truncated error when more corners than a path
// holds were found (those that fit are kept), Failed when Detour finds none.
Status StraightPath(const NavSurfaceData& d, const glm::vec3& start, const glm::vec3& end,
                    const dtPolyRef* polys, int count, std::vector<glm::vec3>& corners);

}  // namespace engine
