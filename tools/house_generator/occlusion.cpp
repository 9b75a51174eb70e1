/*
 * Turns the checked plan into one group of boxes for culling: rooms give areas, doorways and cut
 * stairwells give portals. Each box goes through Object, which turns its bounds into a centre and
 * a size and takes the next id from the caller's counter. Rooms, openings and stairs are walked in
 * plan order, so the same plan and starting id give the same ids.
 */
#include "occlusion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "emit.h"

namespace house {
namespace {

struct Box {
    double x0, x1, y0, y1, z0, z1;
};

// The tolerance absorbs rounding when an opening's position is compared with a wall line.
bool Near(double a, double b) {
    return std::abs(a - b) < 0.01;
}

Json Object(int64_t& id, const std::string& name, const Box& b, const char* type) {
    return {{"id", id++},
            {"name", name},
            {"position", Vec((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2)},
            {"components",
             Json::array({{{"type", type}, {"size", Vec(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0)}}})}};
}

}  // namespace

Json OcclusionGroup(const Plan& plan, int64_t& nextId) {
    const double wall = plan.wall, slab = plan.slab;
    Json children = Json::array();
    for (const Room& r : plan.rooms) {
        // With a wall of 0.2, a room from x 0 to 4 gets air from 0.1 to 3.9.
        Box air{r.rect.x.lo + wall / 2, r.rect.x.hi - wall / 2, r.bottom,
                r.top - slab,           r.rect.z.lo + wall / 2, r.rect.z.hi - wall / 2};
        children.push_back(Object(nextId, "Area_" + r.id, air, "OcclusionArea"));
    }

    // Doorways: the opening through the wall that the connection's first room has there.
    for (const Opening& o : plan.openings) {
        auto c = std::find_if(plan.connections.begin(), plan.connections.end(),
                              [&](const Connection& k) { return k.id == o.id; });
        const Room& a = plan.room(c->rooms[0]);
        const double half = o.width / 2;
        Box b;
        // A wall at constant x makes the box thin along x and wide along z; a wall at constant z
        // does the reverse.
        if (Near(o.x, a.rect.x.lo) || Near(o.x, a.rect.x.hi))
            b = {o.x - wall / 2, o.x + wall / 2, o.y, o.y + o.height, o.z - half, o.z + half};
        else if (Near(o.z, a.rect.z.lo) || Near(o.z, a.rect.z.hi))
            b = {o.x - half, o.x + half, o.y, o.y + o.height, o.z - wall / 2, o.z + wall / 2};
        else
            throw PlanError("/connections/" + o.id, "the doorway lies on no wall of " + a.id);
        children.push_back(Object(nextId, "Portal_" + o.id, b, "OcclusionPortal"));
    }

    // Stairwells: the hole a stair cuts in the floor at its upper end, where it has one.
    for (const Stair& s : plan.stairs) {
        const double half = s.width / 2, upper = std::max(s.fy, s.ty);
        Box hole{s.fx - half, s.fx + half, upper - slab, upper, std::min(s.fz, s.tz), std::max(s.fz, s.tz)};
        // A portal needs a room whose floor lies at the stair's upper end and overlaps the hole;
        // touching edges do not count.
        bool cut = std::any_of(plan.rooms.begin(), plan.rooms.end(), [&](const Room& r) {
            return std::abs(r.bottom - upper) < 1e-6 && hole.x0 < r.rect.x.hi && hole.x1 > r.rect.x.lo &&
                   hole.z0 < r.rect.z.hi && hole.z1 > r.rect.z.lo;
        });
        if (cut) children.push_back(Object(nextId, "Portal_" + s.id, hole, "OcclusionPortal"));
    }
    return {{"id", nextId++}, {"name", "Occlusion"}, {"children", children}};
}

}  // namespace house
