#pragma once
// Builds a navigation mesh at run time, synchronously, from the colliders of the chosen layers
// (static and kinematic geometry; triggers, controllers and simulated bodies are left out, and
// so is everything under an object whose destroy is pending, as are such links).
// Colliders on the obstacle layers block but are never walkable: a doorway blocker on such a
// layer leaves the door's off-mesh link as the only way through.
// The mesh is cut into square tiles built in parallel; a rebuild with the same settings redoes
// only the tiles whose input (the triangles reaching them, the links starting in them) changed.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/result.h"
#include "engine/math/bounds.h"

namespace engine {

struct NavSurfaceData;

// How the walkable area is cut into regions before polygons: watershed gives the best polygons
// and is the slowest; layers is about twice as fast with polygons nearly as good; monotone is
// the fastest, with long thin polygons.
enum class NavMeshPartition { Watershed = 0, Monotone = 1, Layers = 2 };

struct NavMeshBuildSettings {
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentClimb = 0.4f;   // highest step
    float agentSlope = 45.0f;  // degrees
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    float minRegionArea = 1.0f;  // square metres; smaller islands are dropped
    float mergeRegionArea = 4.0f;
    float maxEdgeLength = 12.0f;
    float maxSimplificationError = 1.3f;
    float detailSampleDistance = 0.6f;
    float detailSampleMaxError = 0.05f;
    int maxNodes = 4096;  // search nodes of the path queries
    NavMeshPartition partition = NavMeshPartition::Watershed;
    // Cells along a tile's side (at least 16); 0 builds the whole mesh as one tile.
    int tileSize = 64;
    void Serialize(Archive& a);
    bool operator==(const NavMeshBuildSettings&) const = default;
};

// What the last successful build did.
struct NavMeshBuildReport {
    bool full = false;               // a new mesh rather than tiles replaced in the old one
    int tiles = 0;                   // tiles with walkable polygons in the mesh
    int tilesBuilt = 0;              // tiles whose input changed, built again (some may be empty)
    std::vector<Bounds> builtTiles;  // their areas (without height), and those of tiles removed
};

class NavMeshSurface : public Behaviour {
    ENGINE_TYPE(NavMeshSurface, Behaviour)
  public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    NavMeshBuildSettings& settings() { return settings_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    // Geometry layers by name; empty means every layer.
    std::vector<std::string>& layers() { return layers_; }
    const std::vector<std::string>& layers() const { return layers_; }
    std::vector<std::string>& obstacleLayers() { return obstacleLayers_; }
    const std::vector<std::string>& obstacleLayers() const { return obstacleLayers_; }
    bool childrenOnly() const { return childrenOnly_; }
    void setChildrenOnly(bool c) { childrenOnly_ = c; }

    // Rebuilds from the current geometry; the old mesh stays in use when the build fails, and
    // the error says why (with Recast's own messages). Paths asked for afterwards use the new
    // mesh at once; agents re-attach and re-plan on their next step; links keep their state.
    Status BuildNavMesh();
    void RemoveData();
    bool hasData() const;
    int polygonCount() const;
    int offMeshLinkCount() const;
    Bounds dataBounds() const;
    const NavMeshBuildReport& lastBuild() const { return lastBuild_; }

    // Enabled surfaces in registration order.
    static std::vector<NavMeshSurface*> activeSurfaces();

    void Serialize(Archive& a) override;

    NavSurfaceData* data() const { return data_.get(); }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    NavMeshBuildSettings settings_;
    std::vector<std::string> layers_;
    std::vector<std::string> obstacleLayers_ = {"NavOnly"};
    bool childrenOnly_ = false;
    std::unique_ptr<NavSurfaceData> data_;
    NavMeshBuildReport lastBuild_;
};

}  // namespace engine
