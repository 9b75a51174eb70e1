#pragma once
// Culling by occlusion areas and portals. Each area is a box (a room's air); a portal is a box
// in an opening that touches the areas it joins. From the camera's area the renderer walks
// through open portals, narrowing the part of the screen it looks through at each one; an area
// reached is seen through that rectangle. A box in some areas is drawn only when one of them is
// reached and the box's screen rectangle overlaps that area's; a box in no area is always drawn.
// A camera outside every area sees everything, as does a scene without areas.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/ref.h"

namespace engine {

class OcclusionPortal;

class OcclusionCulling {
  public:
    using AreaList = std::vector<uint16_t>;

    // Rebuilds the graph when areas or portals were enabled, disabled or destroyed since the
    // last call. True when it did: area indices handed out before are stale then.
    bool Refresh();
    // The areas a box belongs to, ascending: those it overlaps, or touches on one face only (a
    // wall's face on a room's air, a floor slab under it). An edge or a corner is not enough, so
    // the walls of the storey above do not count as the room's.
    void AreasOf(const glm::vec3& min, const glm::vec3& max, AreaList& out) const;

    // Finds what the camera at `eye` with this view-projection sees.
    void SetCamera(const glm::vec3& eye, const glm::mat4& viewProj);
    // May a box in `areas` be seen by the camera set last?
    bool Visible(const AreaList& areas, const glm::vec3& min, const glm::vec3& max) const;

    int areaCount() const { return static_cast<int>(areas_.size()); }
    // Areas the camera set last reaches; -1 when it culls nothing (it is in no area).
    int areasSeen() const;

  private:
    struct Rect {
        glm::vec2 min{1.0f}, max{-1.0f};  // normalised device coordinates; empty when min > max
        bool empty() const { return min.x > max.x || min.y > max.y; }
        bool Contains(const Rect& o) const;
        bool Overlaps(const Rect& o) const;
    };
    struct Area {
        glm::vec3 min, max;
        std::vector<int> portals;
        Rect seen;
    };
    struct Portal {
        Ref<OcclusionPortal> portal;
        glm::vec3 min, max;
        AreaList areas;
    };

    Rect Project(const glm::vec3& min, const glm::vec3& max) const;

    std::vector<Area> areas_;
    std::vector<Portal> portals_;
    unsigned areasVersion_ = ~0u, portalsVersion_ = ~0u;
    glm::mat4 viewProj_{1.0f};
    bool culling_ = false;
};

}  // namespace engine
