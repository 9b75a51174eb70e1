#pragma once
// The house plan (data/house/plan.json) read and checked: floors, rooms with their vents, patrol
// points and visibility, connections, stairs and extra slabs. A plan that names an unknown room,
// uses an id twice, puts a room on no floor, lets room boxes overlap or puts a point outside its
// room is refused with the path of the fault inside the plan.
#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace house {

using Json = nlohmann::ordered_json;
using Vec3 = std::array<double, 3>;

struct PlanError : std::runtime_error {
    PlanError(const std::string& path, const std::string& message)
        : std::runtime_error(path + ": " + message) {}
};

struct Range {
    double lo, hi;
    double size() const { return hi - lo; }
};

struct Rect {
    Range x, z;
};

struct Floor {
    int index;
    std::string name;
    double surface;  // the walking surface
    double height;   // where the floor begins for the floor lookup
};

struct Vent {
    std::string id;
    Vec3 at;
};

struct Room {
    std::string id, path;
    int floor;
    Rect rect;
    double bottom, top;  // walking surface and the surface of the storey above
    std::string sound, type;
    std::vector<std::string> visible;
    std::vector<Vent> vents;
    std::vector<Vec3> patrol;
};

struct Opening {
    std::string id, kind;
    double x, y, z, width, height;
};

struct Connection {
    std::string id;
    std::array<std::string, 2> rooms;
    Vec3 at;
    std::string opening, type;
};

struct Stair {
    std::string id;
    double fx, fy, fz, tx, ty, tz, width;
    std::vector<std::string> rails;
    int steps = 0;  // 0: as many as 0.2 m risers need
};

struct Slab {
    std::string id;
    Rect rect;
    double y;
};

struct Plan {
    double storey, slab, wall, ceilingGap;
    std::vector<Floor> floors;  // lowest first
    std::vector<Room> rooms;
    std::vector<Connection> connections;
    std::vector<Opening> openings;  // doorways cut into walls (every connection but the stairs)
    std::vector<Stair> stairs;
    std::vector<Slab> slabs;

    // Throws PlanError.
    static Plan Read(const Json& j);

    const Room& room(const std::string& id) const { return rooms.at(roomIndex_.at(id)); }
    // The room box's bottom and top: from 0.2 m below its surface to its ceiling.
    double boxBottom(const Room& r) const { return r.bottom - 0.2; }
    double boxTop(const Room& r) const { return r.top - slab; }

  private:
    void Check() const;
    std::map<std::string, size_t> roomIndex_;
};

}  // namespace house
