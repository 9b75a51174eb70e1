#pragma once
// The stages of one navigation build, in order: gather the input geometry and the off-mesh
// links, cut the bounds into tiles and find the tiles whose input changed since the previous
// build, build Recast's polygon mesh and the Detour data of each such tile (in parallel), put
// the tiles into the mesh, bind the links to their components. Each stage works on the state
// the previous one left. Included only by the navigation sources.
#include <Recast.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/result.h"
#include "engine/nav/nav_internal.h"

namespace engine {

class NavMeshSurface;

// Collects Recast's own messages so that a failed stage can say why.
class RecastLog final : public rcContext {
  public:
    RecastLog() : rcContext(true) {}
    // " (Recast: ...)" with the errors logged so far, or nothing.
    std::string Reasons() const;
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Adds the other log's messages that this one does not hold yet.
    void Merge(const RecastLog& other);

  protected:
    void doResetLog() override;
    void doLog(rcLogCategory category, const char* message, int length) override;

  private:
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

class NavMeshBuilder {
  public:
    // `previous` is the surface's current mesh, whose unchanged tiles are kept; may be null.
    NavMeshBuilder(const NavMeshSurface& surface, const NavSurfaceData* previous);
    ~NavMeshBuilder();

    // Static and kinematic colliders of the surface's layers, in world space. Colliders and
    // links under an object whose destroy is pending are left out.
    Status GatherGeometry();
    // Every link component alive, each to be switched on or off after the build.
    void GatherLinks();
    // The tile grid, the input of each tile and the tiles to build. Every tile is built when
    // the previous mesh cannot take new tiles (none, other settings, geometry before its origin).
    Status PlanTiles();
    // Recast and the Detour data of every tile to build, on the shared thread pool.
    Status BuildTiles();
    // Puts the built tiles into `data` (the previous mesh, in place) or into a new mesh that
    // replaces it. On failure `data` is left as it was.
    Status Commit(std::unique_ptr<NavSurfaceData>& data);
    // Matches each stored link polygon to its component; warns of link ends off the mesh.
    void BindLinks(NavSurfaceData& data);

    // Messages Recast logged without failing (of every tile, each once), for the caller.
    const RecastLog& log() const { return log_; }
    const NavMeshBuildReport& report() const { return report_; }

  private:
    struct Tile;
    Error Fail(const std::string& what) const;
    void BuildTile(Tile& t) const;

    const NavMeshSurface& surface_;
    const NavSurfaceData* previous_;
    std::string who_;
    RecastLog log_;
    rcConfig cfg_{};  // shared by every tile; each sets its own bounds and size
    std::vector<glm::vec3> verts_;
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
    glm::vec3 bmin_{0.0f}, bmax_{0.0f};

    std::vector<NavLinkEntry> links_;
    // Per link, read on the main thread: the tile jobs touch no component.
    std::vector<float> linkRadius_;
    std::vector<unsigned char> linkDir_;
    std::vector<unsigned> linkIds_;
    std::map<int64_t, unsigned> linkIdOf_;
    unsigned nextLinkId_ = 0;

    NavSurfaceData::Tiling tiling_;
    bool incremental_ = false;
    std::vector<std::unique_ptr<Tile>> tiles_;  // tiles to build, in grid order
    std::vector<std::pair<int, int>> removed_;  // tiles that lost all their input
    std::map<std::pair<int, int>, NavSurfaceData::TileRecord> records_;
    NavMeshBuildReport report_;
};

}  // namespace engine
