/*
 * Draws each floor of the plan as a square image by asking, for every pixel, which world point it
 * shows and what stands there. The settings are read and checked first, since their pixel count
 * and scale are divisors in that mapping. A Drawer then works out once how each opening lies in
 * its wall and colours the floors one after another. The writer saves the pictures and enters
 * their paths in the matching floor components of the house document.
 */
#include "map_plans.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <vector>

#include <stb_image_write.h>

namespace house {

namespace {

struct Colour {
    uint8_t r, g, b;
};

// A blueprint: pale walls on blue, doorways in amber so each room reads as its own shape.
constexpr Colour kBackground{22, 36, 58};
constexpr Colour kRoom{45, 79, 124};
constexpr Colour kHallway{56, 92, 140};
constexpr Colour kWall{232, 238, 247};
constexpr Colour kDoorway{242, 184, 75};
constexpr Colour kStair{74, 111, 160};
constexpr Colour kTread{201, 214, 234};

constexpr double kWallHalf = 0.12;   // metres either side of a room's edge
constexpr double kTreadPart = 0.18;  // of each step's run drawn as its edge

double Number(const Json& j, const char* key) {
    if (!j.contains(key)) throw PlanError(std::string("/") + key, "missing");
    if (!j[key].is_number()) throw PlanError(std::string("/") + key, "expected a number");
    return j[key].get<double>();
}

bool Near(double a, double b) {
    return std::abs(a - b) < 1e-6;
}

// Both ends are excluded. A negative grow shrinks the range: 0..5 with 0.12 accepts -0.12 to 5.12,
// with -0.12 only 0.12 to 4.88.
bool In(const Range& r, double v, double grow = 0) {
    return v > r.lo - grow && v < r.hi + grow;
}

// Keeps references to the plan and settings, so both must outlive it.
class Drawer {
  public:
    Drawer(const Plan& plan, const MapSettings& s) : plan_(plan), s_(s) {
        // A wall runs along x when a room the opening joins ends at the opening's z.
        for (auto& o : plan.openings) {
            // Stays false, meaning a wall along z, when no joined room has an edge at the
            // opening's z.
            bool alongX = false;
            for (auto& c : plan.connections)
                if (c.id == o.id)
                    for (auto& id : c.rooms) {
                        const Rect& r = plan.room(id).rect;
                        alongX = alongX || Near(r.z.lo, o.z) || Near(r.z.hi, o.z);
                    }
            alongX_.push_back(alongX);
        }
    }

    std::vector<uint8_t> Draw(const Floor& floor) const {
        const int n = s_.pixels;
        const double unit = s_.size / n;  // interface units per pixel
        std::vector<uint8_t> rgb(static_cast<size_t>(n) * n * 3);
        for (int py = 0; py < n; ++py)
            for (int px = 0; px < n; ++px) {
                // The map's position of the pixel's centre (y up, from the plan's centre), and
                // the world point it shows: the inverse of -(x, z) * scale + offset.
                const double mx = (px + 0.5) * unit - s_.size / 2, my = s_.size / 2 - (py + 0.5) * unit;
                // With 500 pixels, size 1000, scale 10 and no offset, the top left pixel has mx
                // -499 and my 499, so it shows x 49.9 and z -49.9: x falls to the right and z
                // grows downwards.
                const double x = (s_.offsetX - mx) / s_.positionScale,
                             z = (s_.offsetY - my) / s_.positionScale;
                const Colour c = At(floor, x, z);
                uint8_t* p = &rgb[(static_cast<size_t>(py) * n + px) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        return rgb;
    }

  private:
    // The floor whose walking surface lies nearest a height.
    int FloorAt(double y) const {
        // Used as a position in the list and set from the floor's index, so the two must agree. On
        // a tie the earlier floor stays.
        int best = 0;
        for (auto& f : plan_.floors)
            if (std::abs(f.surface - y) < std::abs(plan_.floors[best].surface - y)) best = f.index;
        return best;
    }

    // The first match decides: stairs cover doorways, and doorways must come before the rooms or
    // the wall band would close them.
    Colour At(const Floor& floor, double x, double z) const {
        for (auto& s : plan_.stairs) {
            // A flight is drawn on both floors it joins. It runs along z and may climb either way,
            // hence the ordered ends.
            if (FloorAt(s.fy) != floor.index && FloorAt(s.ty) != floor.index) continue;
            const Range sx{s.fx - s.width / 2, s.fx + s.width / 2},
                sz{std::min(s.fz, s.tz), std::max(s.fz, s.tz)};
            if (!In(sx, x) || !In(sz, z)) continue;
            // Without a step count, risers of at most 0.2 are assumed: a climb of 2.9 gives 15
            // steps.
            const int steps =
                s.steps > 0 ? s.steps : static_cast<int>(std::ceil(std::abs(s.ty - s.fy) / 0.2));
            // Position counted in steps from the low z end. In a flight 3 long with 15 steps each
            // run is 0.2, and its first 0.036 is drawn as the edge.
            const double t = (z - sz.lo) / sz.size() * steps;
            return t - std::floor(t) < kTreadPart ? kTread : kStair;
        }
        for (size_t i = 0; i < plan_.openings.size(); ++i) {
            const Opening& o = plan_.openings[i];
            if (FloorAt(o.y) == floor.index && InDoorway(o, alongX_[i], x, z)) return kDoorway;
        }
        const Room* inside = nullptr;
        for (auto& r : plan_.rooms) {
            if (r.floor != floor.index) continue;
            if (!In(r.rect.x, x, kWallHalf) || !In(r.rect.z, z, kWallHalf)) continue;
            if (!In(r.rect.x, x, -kWallHalf) || !In(r.rect.z, z, -kWallHalf)) return kWall;
            // Remembered, not returned, because a later room's wall band may still cover this
            // point.
            inside = &r;
        }
        if (inside) return inside->type == "Hallway" ? kHallway : kRoom;
        return kBackground;
    }

    // The gap an opening leaves in its wall, along x or z.
    static bool InDoorway(const Opening& o, bool alongX, double x, double z) {
        // A doorway 1 wide reaches just under 0.5 to each side; the added 1e-6 makes it cover the
        // full thickness of the wall band despite rounding.
        const double along = alongX ? x - o.x : z - o.z, across = alongX ? z - o.z : x - o.x;
        return std::abs(along) < o.width / 2 && std::abs(across) <= kWallHalf + 1e-6;
    }

    const Plan& plan_;
    const MapSettings& s_;
    std::vector<bool> alongX_;  // per opening
};

}  // namespace

MapSettings MapSettings::Read(const Json& j) {
    if (!j.is_object()) throw PlanError("", "expected an object");
    MapSettings s;
    if (!j.contains("folder") || !j["folder"].is_string())
        throw PlanError("/folder", "expected a data folder");
    s.folder = j["folder"].get<std::string>();
    s.pixels = static_cast<int>(Number(j, "pixels"));
    s.size = Number(j, "size");
    s.positionScale = Number(j, "positionScale");
    if (!j.contains("positionOffset") || !j["positionOffset"].is_array() || j["positionOffset"].size() != 2 ||
        !j["positionOffset"][0].is_number() || !j["positionOffset"][1].is_number())
        throw PlanError("/positionOffset", "expected [x, y]");
    s.offsetX = j["positionOffset"][0].get<double>();
    s.offsetY = j["positionOffset"][1].get<double>();
    if (s.pixels < 1 || s.pixels > 4096) throw PlanError("/pixels", "expected 1 to 4096");
    if (!(s.size > 0)) throw PlanError("/size", "expected more than 0");
    if (!(s.positionScale > 0)) throw PlanError("/positionScale", "expected more than 0");
    return s;
}

bool WriteMapPlans(const Plan& plan, const MapSettings& settings, const std::filesystem::path& dataDir,
                   Json& houseDocument) {
    const std::filesystem::path dir = dataDir / settings.folder;
    std::error_code ec;
    // The error code is not looked at here; a folder that could not be made shows up below as
    // images that cannot be written.
    std::filesystem::create_directories(dir, ec);
    // Stays null when the house has no Rooms child; the images are then still written, but no
    // sprite is set.
    Json* floors = nullptr;
    for (auto& child : houseDocument["objects"][0]["children"])
        if (child.value("name", "") == "Rooms") floors = &child["children"];
    bool ok = true;
    const Drawer drawer(plan, settings);
    for (auto& f : plan.floors) {
        const std::string file = "floor_" + std::to_string(f.index) + ".png";
        const auto rgb = drawer.Draw(f);
        const int n = settings.pixels;
        if (!stbi_write_png((dir / file).string().c_str(), n, n, 3, rgb.data(), n * 3)) {
            std::cerr << (dir / file).string() << ": cannot write\n";
            // The loop goes on, so the other floors are still drawn, and this one's sprite path is
            // set all the same.
            ok = false;
        }
        if (!floors) continue;
        for (auto& object : *floors)
            if (object.value("name", "") == f.name)
                for (auto& c : object["components"])
                    if (c.value("type", "") == "Floor") c["mapSprite"] = settings.folder + "/" + file;
    }
    return ok;
}

}  // namespace house
