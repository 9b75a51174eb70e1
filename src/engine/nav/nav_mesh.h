#pragma once
// Queries over every enabled navigation surface and all areas (or the areas of a mask).
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class NavMeshSurface;

struct NavMeshHit {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

// Complete: the path reaches the polygon nearest the target, and that polygon's nearest point
// lies within 0.5 m (3D) of the target; a target 1.9 m above the floor is not reached. Partial:
// the path ends at the nearest point it can reach (a link switched off, the target too far off
// the mesh, or more corners than a path holds). Invalid: no mesh under the start or near the
// target (within 1 m across and 2 m up or down).
enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
  public:
    NavMeshPathStatus status() const { return status_; }
    // Corners from start to end; an off-mesh link shows as its start and end corners.
    const std::vector<glm::vec3>& corners() const { return corners_; }
    int GetCornersNonAlloc(std::span<glm::vec3> results) const;
    void ClearCorners();
    // Length along the corners.
    float length() const;

    // Navigation internals: the polygons of the path on the mesh it was found on.
    std::vector<uint64_t> polygons;
    Ref<NavMeshSurface> surface;
    uint64_t generation = 0;
    glm::vec3 target{0.0f};
    void Set(NavMeshPathStatus s, std::vector<glm::vec3> corners) {
        status_ = s;
        corners_ = std::move(corners);
    }

  private:
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
    std::vector<glm::vec3> corners_;
};

class NavMesh {
  public:
    static constexpr int kAllAreas = -1;

    // The nearest mesh point within a sphere of `maxDistance` around `source`. Without one,
    // false, with `hit.position` left at the source and `hit.distance` infinite.
    static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                               int areaMask = kAllAreas);
    // Finds a path at once. True for complete and partial paths.
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, int areaMask,
                              NavMeshPath& path);
    static bool CalculatePath(const glm::vec3& source, const glm::vec3& target, NavMeshPath& path) {
        return CalculatePath(source, target, kAllAreas, path);
    }
    // Rebuilds every enabled surface in registration order; a surface that fails keeps its old
    // mesh and is logged. False when any failed.
    static bool BuildAll();
};

}  // namespace engine
