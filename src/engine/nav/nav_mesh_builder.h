#pragma once
// The stages of one navigation build, in order: gather the input geometry, build Recast's
// polygon mesh, create the Detour data with the off-mesh links, bind the links to their
// components. Each stage works on the state the previous one left. Included only by the
// navigation sources.
#include <Recast.h>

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

  protected:
    void doResetLog() override;
    void doLog(rcLogCategory category, const char* message, int length) override;

  private:
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

class NavMeshBuilder {
  public:
    explicit NavMeshBuilder(const NavMeshSurface& surface);
    ~NavMeshBuilder();

    // Static and kinematic colliders of the surface's layers, in world space. Colliders and
    // links under an object whose destroy is pending are left out.
    Status GatherGeometry();
    Status BuildPolygonMesh();
    // Every link component alive, each to be switched on or off after the build.
    void GatherLinks();
    Result<std::unique_ptr<NavSurfaceData>> CreateDetourData();
    // Matches each stored link polygon to its component; warns of link ends off the mesh.
    void BindLinks(NavSurfaceData& data);

    // Messages Recast logged without failing, for the caller to report.
    const RecastLog& log() const { return log_; }

  private:
    Error Fail(const std::string& what) const;

    const NavMeshSurface& surface_;
    std::string who_;
    RecastLog log_;
    rcConfig cfg_{};
    std::vector<glm::vec3> verts_;
    std::vector<int> tris_;
    std::vector<unsigned char> areas_;
    struct PolyMeshes;
    std::unique_ptr<PolyMeshes> meshes_;
    std::vector<NavLinkEntry> links_;
    std::vector<float> conVerts_, conRad_;
    std::vector<unsigned char> conDir_, conArea_;
    std::vector<unsigned short> conFlags_;
    std::vector<unsigned int> conId_;
};

}  // namespace engine
