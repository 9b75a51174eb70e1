#include "architecture.h"

#include "emit.h"
#include "lighting.h"
#include "occlusion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace house {

namespace {

// One box of the architecture, in world space.
struct Box {
    std::string name, group, layer, material;
    double cx, cy, cz, sx, sy, sz;
    bool collider = true;
    bool trigger = false;
    Json extra = Json::array();  // further components
};

class Generator {
  public:
    explicit Generator(const Plan& plan)
        : plan_(plan),
          storey_(plan.storey),
          slab_(plan.slab),
          wall_(plan.wall),
          ceilingGap_(plan.ceilingGap),
          rooms_(plan.rooms),
          openings_(plan.openings),
          stairs_(plan.stairs) {}

    Json Build() {
        Slabs();
        Walls();
        StairsAndRails();
        SoundVolumes();
        Lamps();
        return Emit();
    }

  private:
    // Stairwells: the part of a slab at height y that a stair passes through.
    std::vector<Rect> HolesAt(double y) const {
        std::vector<Rect> holes;
        for (auto& s : stairs_) {
            double lo = std::min(s.fy, s.ty), hi = std::max(s.fy, s.ty);
            if (!(y > lo + 1e-6 && y <= hi + 1e-6)) continue;
            holes.push_back(StairRect(s));
        }
        return holes;
    }

    static Rect StairRect(const Stair& s) {
        // Stairs run along z.
        return {{s.fx - s.width / 2, s.fx + s.width / 2}, {std::min(s.fz, s.tz), std::max(s.fz, s.tz)}};
    }

    // A rectangle minus holes, as non-overlapping rectangles.
    static std::vector<Rect> Subtract(const Rect& r, const std::vector<Rect>& holes) {
        std::vector<Rect> pieces{r};
        for (auto& h : holes) {
            std::vector<Rect> next;
            for (auto& p : pieces) {
                double x0 = std::max(p.x.lo, h.x.lo), x1 = std::min(p.x.hi, h.x.hi);
                double z0 = std::max(p.z.lo, h.z.lo), z1 = std::min(p.z.hi, h.z.hi);
                if (x0 >= x1 - 1e-6 || z0 >= z1 - 1e-6) {
                    next.push_back(p);
                    continue;
                }
                if (p.z.lo < z0 - 1e-6) next.push_back({p.x, {p.z.lo, z0}});
                if (p.z.hi > z1 + 1e-6) next.push_back({p.x, {z1, p.z.hi}});
                if (p.x.lo < x0 - 1e-6) next.push_back({{p.x.lo, x0}, {z0, z1}});
                if (p.x.hi > x1 + 1e-6) next.push_back({{x1, p.x.hi}, {z0, z1}});
            }
            pieces = std::move(next);
        }
        return pieces;
    }

    void AddSlab(const std::string& name, const std::string& group, const Rect& r, double topY,
                 double thickness, const std::string& material) {
        for (size_t i = 0; i < Subtract(r, HolesAt(topY)).size(); ++i) {
            auto p = Subtract(r, HolesAt(topY))[i];
            // Ceilings are not ground: the navigation mesh leaves them out, so no roof is walkable.
            boxes_.push_back({name + (i ? "_" + std::to_string(i) : ""), group,
                              group == "Ceilings" ? "Default" : "Ground", material, (p.x.lo + p.x.hi) / 2,
                              topY - thickness / 2, (p.z.lo + p.z.hi) / 2, p.x.size(), thickness,
                              p.z.size()});
        }
    }

    // Is the point covered by a room whose walking surface is `surface`?
    bool Covered(double x, double z, double surface) const {
        for (auto& r : rooms_)
            if (std::abs(r.bottom - surface) < 1e-6 && x > r.rect.x.lo && x < r.rect.x.hi &&
                z > r.rect.z.lo && z < r.rect.z.hi)
                return true;
        for (auto& s : plan_.slabs)
            if (std::abs(s.y - surface) < 1e-6 && x > s.rect.x.lo && x < s.rect.x.hi && z > s.rect.z.lo &&
                z < s.rect.z.hi)
                return true;
        return false;
    }

    void Slabs() {
        for (auto& r : rooms_) {
            AddSlab("Floor_" + r.id, "Floors", r.rect, r.bottom, slab_,
                    "materials/house/floor_" + r.sound + ".json");
            // A ceiling where no floor above covers the room, a little below the storey line so
            // it never shares a face with the slab above.
            bool covered = true;
            for (double x = r.rect.x.lo + 0.25; x < r.rect.x.hi; x += 0.5)
                for (double z = r.rect.z.lo + 0.25; z < r.rect.z.hi; z += 0.5)
                    covered &= Covered(x, z, r.top);
            if (!covered)
                AddSlab("Ceiling_" + r.id, "Ceilings", r.rect, r.top - ceilingGap_ + 0.02, 0.02,
                        "materials/house/ceiling.json");
        }
        for (auto& s : plan_.slabs)
            AddSlab("Floor_" + s.id, "Floors", s.rect, s.y, slab_, "materials/house/floor_concrete.json");
    }

    // Walls: every room edge is cut into 0.5 m pieces; a piece that two rooms share is an inner
    // wall, one that a single room has is an outer wall. Doorways and windows are cut out.
    struct WallKey {
        int axis;  // 0: a line of constant x, 1: constant z
        double line, bottom, top;
        bool operator<(const WallKey& o) const {
            return std::tie(axis, line, bottom, top) < std::tie(o.axis, o.line, o.bottom, o.top);
        }
    };

    void Walls() {
        std::map<WallKey, std::map<long, int>> pieces;  // piece index (0.5 m) -> rooms sharing it
        auto addEdge = [&](int axis, double line, Range along, double bottom, double top) {
            WallKey k{axis, Round(line), Round(bottom), Round(top)};
            for (long i = std::lround(along.lo * 2); i < std::lround(along.hi * 2); ++i)
                pieces[k][i]++;
        };
        for (auto& r : rooms_) {
            // Rooms two storeys tall have walls of both storeys.
            for (double b = r.bottom; b < r.top - 1e-6; b += storey_) {
                double t = b + storey_;
                addEdge(0, r.rect.x.lo, r.rect.z, b, t);
                addEdge(0, r.rect.x.hi, r.rect.z, b, t);
                addEdge(1, r.rect.z.lo, r.rect.x, b, t);
                addEdge(1, r.rect.z.hi, r.rect.x, b, t);
            }
        }
        int n = 0;
        for (auto& [key, map] : pieces) {
            // Merge runs of pieces with the same kind (inner or outer).
            std::vector<std::pair<Range, bool>> runs;
            for (auto& [i, count] : map) {
                bool outer = count == 1;
                double lo = i * 0.5, hi = lo + 0.5;
                if (!runs.empty() && std::abs(runs.back().first.hi - lo) < 1e-6 &&
                    runs.back().second == outer)
                    runs.back().first.hi = hi;
                else
                    runs.push_back({{lo, hi}, outer});
            }
            for (auto& [range, outer] : runs) {
                std::vector<Opening> cuts;
                for (auto& o : openings_) {
                    double across = key.axis == 0 ? o.x : o.z;
                    double along = key.axis == 0 ? o.z : o.x;
                    if (std::abs(across - key.line) > 0.01) continue;
                    if (o.y < key.bottom - 1e-6 || o.y >= key.top - 1e-6) continue;
                    if (along < range.lo - 1e-6 || along > range.hi + 1e-6) continue;
                    cuts.push_back(o);
                }
                if (outer && key.bottom >= -1e-6) AddWindows(key, range, cuts);
                std::sort(cuts.begin(), cuts.end(), [&](auto& a, auto& b) {
                    return (key.axis == 0 ? a.z : a.x) < (key.axis == 0 ? b.z : b.x);
                });
                double cursor = range.lo;
                std::string base = "Wall_" + std::to_string(n++);
                auto solid = [&](double lo, double hi, double y0, double y1, const std::string& suffix) {
                    if (hi - lo < 0.05 || y1 - y0 < 0.02) return;
                    double c = (lo + hi) / 2, len = hi - lo;
                    Box b{base + suffix,
                          "Walls",
                          "Ground",
                          outer ? "materials/house/wall_outer.json" : "materials/house/wall_inner.json",
                          key.axis == 0 ? key.line : c,
                          (y0 + y1) / 2,
                          key.axis == 0 ? c : key.line,
                          key.axis == 0 ? wall_ : len,
                          y1 - y0,
                          key.axis == 0 ? len : wall_};
                    boxes_.push_back(b);
                };
                double y0 = key.bottom - slab_, y1 = key.top - slab_;
                int part = 0;
                for (auto& o : cuts) {
                    double along = key.axis == 0 ? o.z : o.x;
                    double lo = along - o.width / 2, hi = along + o.width / 2;
                    solid(cursor, lo, y0, y1, "_" + std::to_string(part++));
                    double sill = o.kind == "window" ? key.bottom + 0.9 : key.bottom;
                    // Below a window. A doorway needs no threshold: the floor slabs of both
                    // rooms meet under it, and a threshold's top would fight with theirs.
                    int below = part++;
                    if (o.kind == "window") solid(lo, hi, y0, sill, "_" + std::to_string(below));
                    solid(lo, hi, key.bottom + o.height, y1, "_" + std::to_string(part++));  // lintel
                    if (o.kind == "window") {
                        Box glass{"Window_" + std::to_string(windows_++),
                                  "Windows",
                                  "Ground",
                                  "materials/house/window.json",
                                  key.axis == 0 ? key.line : along,
                                  (sill + key.bottom + o.height) / 2,
                                  key.axis == 0 ? along : key.line,
                                  key.axis == 0 ? 0.05 : o.width,
                                  key.bottom + o.height - sill,
                                  key.axis == 0 ? o.width : 0.05};
                        boxes_.push_back(glass);
                    }
                    cursor = hi;
                }
                solid(cursor, range.hi, y0, y1, "_" + std::to_string(part++));
            }
        }
    }

    // Windows every 3.5 m along outer walls above ground, clear of doorways and corners.
    void AddWindows(const WallKey& key, const Range& range, std::vector<Opening>& cuts) {
        if (range.size() < 2.5) return;
        int count = std::max(1, static_cast<int>(range.size() / 3.5));
        double step = range.size() / count;
        for (int i = 0; i < count; ++i) {
            double along = range.lo + step * (i + 0.5);
            bool clear = true;
            for (auto& c : cuts)
                if (std::abs((key.axis == 0 ? c.z : c.x) - along) < (c.width + 1.2) / 2 + 0.3) clear = false;
            if (!clear) continue;
            Opening w{"window",
                      "window",
                      key.axis == 0 ? key.line : along,
                      key.bottom,
                      key.axis == 0 ? along : key.line,
                      1.0,
                      2.0};
            cuts.push_back(w);
        }
    }

    void StairsAndRails() {
        for (auto& s : stairs_) {
            double rise = s.ty - s.fy;
            int steps =
                s.steps > 0 ? s.steps : std::max(1, static_cast<int>(std::round(std::abs(rise) / 0.2)));
            double stepRise = rise / steps;
            double run = s.tz - s.fz;
            double tread = run / steps;
            // Tread k: its top is the height reached after k+1 steps from the foot side.
            for (int k = 0; k < steps; ++k) {
                double z0 = s.fz + tread * k, z1 = z0 + tread;
                double top = s.fy + stepRise * (k + 1);
                if (rise < 0) top = s.fy + stepRise * k;  // going down: the first tread is at the door
                double zc = (z0 + z1) / 2;
                boxes_.push_back({s.id + "_Tread" + std::to_string(k), "Stairs", "Ground",
                                  "materials/house/stair.json", s.fx, top - 0.1, zc, s.width, 0.2,
                                  std::abs(tread)});
            }
            // Railings around the stairwell on the upper floor, 1 m tall.
            Rect r = StairRect(s);
            double upper = std::max(s.fy, s.ty);
            double highZ = s.ty > s.fy ? s.tz : s.fz;  // the end at the top of the stair
            double lowZ = s.ty > s.fy ? s.fz : s.tz;
            for (auto& side : s.rails) {
                double y = upper + 0.5;
                if (side == "south" || side == "north") {
                    double z = side == "south" ? r.z.lo : r.z.hi;
                    boxes_.push_back({s.id + "_Rail_" + side, "Stairs", "Ground",
                                      "materials/house/stair.json", s.fx, y, z, s.width + 0.1, 1.0, 0.06});
                } else {
                    // Open for the last 0.8 m before the top, where one steps off sideways.
                    double x = side == "west" ? r.x.lo - 0.05 : r.x.hi + 0.05;
                    double z0 = std::min(lowZ, highZ), z1 = std::max(lowZ, highZ);
                    if (highZ > lowZ)
                        z1 -= 0.8;
                    else
                        z0 += 0.8;
                    boxes_.push_back({s.id + "_Rail_" + side, "Stairs", "Ground",
                                      "materials/house/stair.json", x, y, (z0 + z1) / 2, 0.06, 1.0, z1 - z0});
                }
            }
        }
    }

    // Footstep volumes: wood needs none, every other floor gets a thin box on its surface.
    void SoundVolumes() {
        static const std::map<std::string, int> types = {
            {"wood", 0}, {"carpet", 1}, {"tile", 2}, {"concrete", 3}};
        for (auto& r : rooms_) {
            if (r.sound == "wood") continue;
            for (auto& p : Subtract(r.rect, HolesAt(r.bottom))) {
                Box b{"FootstepID_" + r.id, "FloorSounds",         "SFXFloor", "",  (p.x.lo + p.x.hi) / 2,
                      r.bottom + 0.1,       (p.z.lo + p.z.hi) / 2, p.x.size(), 0.2, p.z.size()};
                b.trigger = true;
                b.extra.push_back({{"type", "FootstepID"}, {"floorType", types.at(r.sound)}});
                boxes_.push_back(b);
            }
        }
    }

    // One ceiling lamp per room; the lab stays dark until its cinematic.
    void Lamps() {
        for (auto& r : rooms_) {
            if (r.id == "0_Lab") continue;
            double cx = (r.rect.x.lo + r.rect.x.hi) / 2, cz = (r.rect.z.lo + r.rect.z.hi) / 2;
            double ceiling = r.bottom + storey_ - ceilingGap_;
            // Stairwells keep their lamp clear of the stair.
            for (auto& s : stairs_) {
                Rect h = StairRect(s);
                if (cx > h.x.lo - 0.3 && cx < h.x.hi + 0.3 && cz > h.z.lo && cz < h.z.hi) cx = h.x.lo - 0.6;
            }
            Lamp l{r.id, cx, ceiling - 0.15, cz, std::max(r.rect.x.size(), r.rect.z.size()) * 0.9 + 2.0};
            lamps_.push_back(l);
        }
    }

    struct Lamp {
        std::string room;
        double x, y, z, range;
    };

    Json Emit() {
        // Groups become children of the root in a fixed order.
        std::vector<std::string> order = {"Floors", "Ceilings", "Walls", "Windows", "Stairs", "FloorSounds"};
        Json groups = Json::array();
        int64_t id = 2;
        for (auto& g : order) {
            Json children = Json::array();
            for (auto& b : boxes_) {
                if (b.group != g) continue;
                Json comps = Json::array();
                comps.push_back(
                    {{"type", "BoxCollider"}, {"size", Vec(b.sx, b.sy, b.sz)}, {"isTrigger", b.trigger}});
                if (!b.material.empty()) {
                    comps.push_back({{"type", "MeshFilter"}, {"mesh", "cube"}});
                    comps.push_back({{"type", "MeshRenderer"}, {"material", b.material}});
                    // The cube mesh is 1 m: the object's scale gives the box its size.
                }
                for (auto& e : b.extra)
                    comps.push_back(e);
                Json o = {
                    {"id", id++}, {"name", b.name}, {"layer", b.layer}, {"position", Vec(b.cx, b.cy, b.cz)}};
                if (!b.material.empty()) {
                    o["static"] = true;  // the renderer merges the architecture's meshes
                    o["scale"] = Vec(b.sx, b.sy, b.sz);
                    comps[0]["size"] = Vec(1, 1, 1);
                }
                o["components"] = comps;
                children.push_back(o);
            }
            groups.push_back({{"id", id++}, {"name", g}, {"children", children}});
        }
        Json lamps = Json::array();
        for (auto& l : lamps_) {
            // A glowing shade just above the light, so the lamp can be seen.
            Json shade = {
                {"id", id++},
                {"name", "Shade"},
                {"static", true},
                {"position", Vec(0, 0.1, 0)},
                {"scale", Vec(0.4, 0.08, 0.4)},
                {"components",
                 Json::array({{{"type", "MeshFilter"}, {"mesh", "cylinder"}},
                              {{"type", "MeshRenderer"}, {"material", "materials/house/lamp.json"}}})}};
            lamps.push_back({{"id", id++},
                             {"name", "Lamp_" + l.room},
                             {"position", Vec(l.x, l.y, l.z)},
                             {"components", Json::array({{{"type", "Light"},
                                                          {"lightType", 2},
                                                          {"color", "#ffc98a"},
                                                          {"intensity", 1.2},
                                                          {"range", Round(l.range)}}})},
                             {"children", Json::array({shade})}});
        }
        groups.push_back({{"id", id++}, {"name", "Lamps"}, {"children", lamps}});
        AddLighting(plan_, groups, id);
        groups.push_back(OcclusionGroup(plan_, id));
        Json root = {{"id", 1}, {"name", "Architecture"}, {"children", groups}};
        return {{"objects", Json::array({root})}};
    }

    const Plan& plan_;
    double storey_, slab_, wall_, ceilingGap_;
    std::vector<Room> rooms_;
    std::vector<Opening> openings_;
    std::vector<Stair> stairs_;
    std::vector<Box> boxes_;
    std::vector<Lamp> lamps_;
    int windows_ = 0;
};

}  // namespace

Json BuildArchitecture(const Plan& plan) {
    return Generator(plan).Build();
}

}  // namespace house
