/*
 * Decides which boxes the camera may see by flooding screen rectangles through a graph of areas
 * and portals. Refresh copies the enabled components' world boxes into that graph, and AreasOf
 * gives callers the area indices of a box. SetCamera then stores in each area it reaches the
 * rectangle through which it is seen, and Visible tests a box against those rectangles. The order
 * matters: a rebuild clears the rectangles and outdates the indices, so Refresh comes first, then
 * AreasOf for stored lists, then SetCamera, then Visible.
 */
#include "engine/render/occlusion_culling.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/math/bounds.h"
#include "engine/render/occlusion_area.h"
#include "engine/render/occlusion_portal.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {

// Data is written to the millimetre; a portal may stand a little off the areas it joins.
constexpr float kTouch = 1e-3f;
// A portal that stops 0.03 short of an area still joins it, since the gap is within this reach.
constexpr float kPortalReach = 0.05f;
// Widens each portal's rectangle so rounding never cuts a pixel at its edge.
constexpr float kPortalMargin = 0.004f;

// How two boxes meet: -1 when apart, else on how many axes they only touch.
int Contact(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin, const glm::vec3& bmax,
            float tolerance) {
    int touching = 0;
    for (int i = 0; i < 3; ++i) {
        // Negative overlap is the gap between the boxes: spans 0..4 and 4..6 give 0, a touch,
        // while 0..4 and 5..6 give -1, which is apart.
        float overlap = std::min(amax[i], bmax[i]) - std::max(amin[i], bmin[i]);
        if (overlap < -tolerance) return -1;
        if (overlap <= tolerance) ++touching;
    }
    return touching;
}

bool Joins(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin, const glm::vec3& bmax,
           float tolerance) {
    int c = Contact(amin, amax, bmin, bmax, tolerance);
    return c == 0 || c == 1;
}

}  // namespace

bool OcclusionCulling::Rect::Contains(const Rect& o) const {
    // An empty rectangle contains nothing, which lets SetCamera accept the first path into an
    // area.
    return !empty() && min.x <= o.min.x && min.y <= o.min.y && max.x >= o.max.x && max.y >= o.max.y;
}

bool OcclusionCulling::Rect::Overlaps(const Rect& o) const {
    return !empty() && !o.empty() && min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y &&
           o.min.y <= max.y;
}

bool OcclusionCulling::Refresh() {
    auto& reg = RenderRegistry::Get();
    // Only the list versions are compared. Both start at ~0u here and at 0 in the lists, so the
    // first call builds the graph.
    if (reg.occlusionAreas.version() == areasVersion_ && reg.occlusionPortals.version() == portalsVersion_)
        return false;
    areasVersion_ = reg.occlusionAreas.version();
    portalsVersion_ = reg.occlusionPortals.version();
    areas_.clear();
    portals_.clear();
    for (OcclusionArea* a : reg.occlusionAreas.items()) {
        Bounds b = a->worldBounds();
        areas_.push_back({b.min(), b.max(), {}, {}});
    }
    for (OcclusionPortal* p : reg.occlusionPortals.items()) {
        Bounds b = p->worldBounds();
        Portal portal{Ref<OcclusionPortal>(p), b.min(), b.max(), {}};
        for (size_t i = 0; i < areas_.size(); ++i)
            if (Joins(portal.min, portal.max, areas_[i].min, areas_[i].max, kPortalReach))
                portal.areas.push_back(static_cast<uint16_t>(i));
        // A portal needs two areas to lead from one to another; with fewer it is left out of the
        // graph.
        if (portal.areas.size() < 2) continue;  // opens onto nothing this engine culls by
        // The current size is the index this portal is about to take, so the links must be made
        // before it is moved into portals_.
        for (uint16_t i : portal.areas)
            areas_[i].portals.push_back(static_cast<int>(portals_.size()));
        portals_.push_back(std::move(portal));
    }
    // The new areas have no seen rectangles yet, so everything counts as visible until the next
    // SetCamera.
    culling_ = false;
    return true;
}

void OcclusionCulling::AreasOf(const glm::vec3& min, const glm::vec3& max, AreaList& out) const {
    out.clear();
    for (size_t i = 0; i < areas_.size(); ++i)
        if (Joins(min, max, areas_[i].min, areas_[i].max, kTouch)) out.push_back(static_cast<uint16_t>(i));
}

OcclusionCulling::Rect OcclusionCulling::Project(const glm::vec3& min, const glm::vec3& max) const {
    // The part of the box in front of the camera: corners there, and where edges cross the
    // plane just in front of the eye.
    constexpr float kFront = 1e-3f;
    // Bits 1, 2 and 4 of k pick the maximum on x, y and z: corner 5 is max.x, min.y, max.z.
    std::array<glm::vec4, 8> c;
    for (int k = 0; k < 8; ++k)
        c[static_cast<size_t>(k)] =
            viewProj_ * glm::vec4(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z, 1.0f);
    Rect r;
    auto add = [&](const glm::vec4& p) {
        glm::vec2 ndc = glm::vec2(p) / p.w;
        r.min = glm::min(r.min, ndc);
        r.max = glm::max(r.max, ndc);
    };
    // Starts inside out, so the first point added sets both ends.
    r.min = glm::vec2(std::numeric_limits<float>::max());
    r.max = glm::vec2(-std::numeric_limits<float>::max());
    bool any = false;
    for (int k = 0; k < 8; ++k) {
        const glm::vec4& a = c[static_cast<size_t>(k)];
        if (a.w >= kFront) {
            add(a);
            any = true;
        }
        // Setting one clear bit leads to a neighbouring corner, so each of the twelve edges is
        // tried once, from its lower end.
        for (int bit : {1, 2, 4}) {
            if (k & bit) continue;
            const glm::vec4& b = c[static_cast<size_t>(k | bit)];
            if ((a.w >= kFront) == (b.w >= kFront)) continue;
            // Cuts the edge where w equals kFront, which keeps the division in add away from zero
            // and negative w. With a.w = -1 and b.w = 1 the factor is 0.5005, and w becomes 0.001.
            add(glm::mix(a, b, (kFront - a.w) / (b.w - a.w)));
        }
    }
    // The whole box lies behind the eye, and the default Rect is empty.
    if (!any) return Rect{};
    // Clamping also empties a box that is off screen: an x range of 1.5..2 becomes 1.5..1.
    r.min = glm::max(r.min, glm::vec2(-1.0f));
    r.max = glm::min(r.max, glm::vec2(1.0f));
    return r;
}

// Walks the graph depth first with an explicit stack. Each step carries the rectangle left after
// all portals on its own path, so the same area may be entered several times through different
// openings.
void OcclusionCulling::SetCamera(const glm::vec3& eye, const glm::mat4& viewProj) {
    viewProj_ = viewProj;
    culling_ = false;
    struct Step {
        int area;
        Rect rect;
    };
    std::vector<Step> open;
    const Rect full{glm::vec2(-1.0f), glm::vec2(1.0f)};
    for (size_t i = 0; i < areas_.size(); ++i) {
        areas_[i].seen = Rect{};
        // The test includes the faces, so an eye on the face shared by two areas starts in both,
        // each with the full screen.
        if (glm::all(glm::greaterThanEqual(eye, areas_[i].min)) &&
            glm::all(glm::lessThanEqual(eye, areas_[i].max)))
            open.push_back({static_cast<int>(i), full});
    }
    if (open.empty()) return;
    culling_ = true;
    // Every step either grows an area's rectangle or ends a path; the budget only guards
    // against a pathological graph, which then sees everything.
    int budget = 64 * static_cast<int>(areas_.size()) + 64;
    while (!open.empty()) {
        Step s = open.back();
        open.pop_back();
        Area& a = areas_[static_cast<size_t>(s.area)];
        // Ends a path that shows nothing new, including one that goes back through the portal it
        // came from.
        if (a.seen.Contains(s.rect)) continue;
        if (--budget < 0) {
            culling_ = false;
            return;
        }
        if (a.seen.empty()) {
            a.seen = s.rect;
        } else {
            // Grows to the box around both rectangles, which may cover screen parts that neither
            // path shows; the result then errs towards drawing.
            a.seen.min = glm::min(a.seen.min, s.rect.min);
            a.seen.max = glm::max(a.seen.max, s.rect.max);
        }
        for (int pi : a.portals) {
            const Portal& p = portals_[static_cast<size_t>(pi)];
            // The open flag is read on every call, so opening or shutting a portal needs no
            // Refresh. A handle whose portal is gone is passed over.
            if (!p.portal || !p.portal->open) continue;
            Rect through = Project(p.min, p.max);
            if (through.empty()) continue;
            // Clips to this path's rectangle, not to the wider a.seen. A portal at x -0.5..0.1
            // seen through -0.2..0.3 leaves -0.2..0.104, margin included.
            through.min = glm::max(through.min - kPortalMargin, s.rect.min);
            through.max = glm::min(through.max + kPortalMargin, s.rect.max);
            if (through.min.x >= through.max.x || through.min.y >= through.max.y) continue;
            for (uint16_t b : p.areas)
                if (b != s.area) open.push_back({b, through});
        }
    }
}

bool OcclusionCulling::Visible(const AreaList& areas, const glm::vec3& min, const glm::vec3& max) const {
    // An empty list means the box lies in no area, so there is nothing to cull it by.
    if (!culling_ || areas.empty()) return true;
    bool projected = false;
    Rect box;
    for (uint16_t i : areas) {
        if (i >= areas_.size()) return true;  // stale: never hide what cannot be judged
        const Area& a = areas_[i];
        if (a.seen.empty()) continue;
        // The projection is the costly part, so it waits for the first reached area and is then
        // reused for the others.
        if (!projected) {
            box = Project(min, max);
            projected = true;
        }
        if (a.seen.Overlaps(box)) return true;
    }
    return false;
}

int OcclusionCulling::areasSeen() const {
    if (!culling_) return -1;
    return static_cast<int>(
        std::count_if(areas_.begin(), areas_.end(), [](const Area& a) { return !a.seen.empty(); }));
}

}  // namespace engine
