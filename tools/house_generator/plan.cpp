/*
 * Reads the plan document into a Plan and stops at the first fault. The small readers at the top
 * fetch one value each and throw with the path they were given, so callers extend the path as they
 * descend. Plan::Read takes floors, then rooms, then connections, because rooms get their default
 * heights from floors and connections look up room ids; stairs and slabs follow. Check runs last,
 * on the filled plan, for the rules that need the rooms together, such as overlap and visibility.
 */
#include "plan.h"

#include <algorithm>
#include <set>

namespace house {

namespace {

const Json& Field(const Json& j, const char* key, const std::string& path) {
    // The test has to come first: operator[] on a const Json with a missing key is undefined
    // behaviour, not an exception. The result refers into j, so j must outlive it.
    if (!j.is_object() || !j.contains(key)) throw PlanError(path + "/" + key, "missing");
    return j[key];
}

double Number(const Json& j, const std::string& path) {
    if (!j.is_number()) throw PlanError(path, "expected a number");
    return j.get<double>();
}

double Number(const Json& j, const char* key, const std::string& path) {
    return Number(Field(j, key, path), path + "/" + key);
}

std::string String(const Json& j, const char* key, const std::string& path) {
    const Json& v = Field(j, key, path);
    if (!v.is_string()) throw PlanError(path + "/" + key, "expected a string");
    return v.get<std::string>();
}

const Json& Array(const Json& j, const std::string& path) {
    if (!j.is_array()) throw PlanError(path, "expected an array");
    return j;
}

const Json& Array(const Json& j, const char* key, const std::string& path, bool optional = false) {
    // Static, because the function returns a reference and a local empty array would be gone by
    // then. A key that is present but holds something else, null included, is still refused even
    // when optional.
    static const Json empty = Json::array();
    if (optional && (!j.is_object() || !j.contains(key))) return empty;
    return Array(Field(j, key, path), path + "/" + key);
}

Vec3 Point(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 3) throw PlanError(path, "expected [x, y, z]");
    return {Number(j[0], path + "/0"), Number(j[1], path + "/1"), Number(j[2], path + "/2")};
}

Range Span(const Json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 2) throw PlanError(path, "expected [from, to]");
    Range r{Number(j[0], path + "/0"), Number(j[1], path + "/1")};
    // Equal ends are refused as well as reversed ones: [4, 4] throws.
    if (!(r.lo < r.hi)) throw PlanError(path, "expected from < to");
    return r;
}

// Rooms that share an edge do not overlap: 0 to 4 and 4 to 8 give 0, while 0 to 4 and 3 to 8 give
// 1. The margin keeps rounding from turning a shared edge into an overlap.
bool Overlap(const Range& a, const Range& b) {
    return std::min(a.hi, b.hi) - std::max(a.lo, b.lo) > 1e-6;
}

// Points on the border count as inside, with the same margin for rounding.
bool Inside(const Range& r, double v) {
    return v >= r.lo - 1e-6 && v <= r.hi + 1e-6;
}

}  // namespace

Plan Plan::Read(const Json& j) {
    Plan p;
    p.storey = Number(j, "storeyHeight", "");
    p.slab = Number(j, "slabThickness", "");
    p.wall = Number(j, "wallThickness", "");
    p.ceilingGap = Number(j, "ceilingGap", "");

    std::map<int, size_t> floorByIndex;
    const Json& floors = Array(j, "floors", "");
    for (size_t i = 0; i < floors.size(); ++i) {
        std::string path = "/floors/" + std::to_string(i);
        const Json& f = floors[i];
        Floor floor{static_cast<int>(Number(f, "index", path)), String(f, "name", path),
                    Number(f, "surface", path), Number(f, "height", path)};
        // Place in the list and index have to agree, so the first floor is 0 and no index is
        // skipped or repeated.
        if (floor.index != static_cast<int>(i))
            throw PlanError(path + "/index", "floors are listed by index, lowest first");
        floorByIndex[floor.index] = i;
        p.floors.push_back(floor);
    }

    const Json& rooms = Array(j, "rooms", "");
    for (size_t i = 0; i < rooms.size(); ++i) {
        std::string path = "/rooms/" + std::to_string(i);
        const Json& r = rooms[i];
        Room room;
        room.path = path;
        room.id = String(r, "id", path);
        room.floor = static_cast<int>(Number(r, "floor", path));
        if (!floorByIndex.count(room.floor))
            throw PlanError(path + "/floor", "room \"" + room.id + "\" is on no floor of the plan");
        room.rect = {Span(Field(r, "x", path), path + "/x"), Span(Field(r, "z", path), path + "/z")};
        double surface = p.floors[floorByIndex[room.floor]].surface;
        // Both heights default from the floor, not from each other: on a floor at 0 with a storey
        // of 3, a room with bottom 0.5 and no top still reaches up to 3.
        room.bottom = r.contains("bottom") ? Number(r, "bottom", path) : surface;
        room.top = r.contains("top") ? Number(r, "top", path) : surface + p.storey;
        room.sound = String(r, "sound", path);
        room.type = String(r, "type", path);
        if (room.type != "Room" && room.type != "Hallway" && room.type != "SecretPassage")
            throw PlanError(path + "/type", "unknown room type \"" + room.type + "\"");
        // Only the type is checked here, since an id may name a room further down the list; Check
        // looks the ids up once all rooms are known.
        for (auto& v : Array(r, "visible", path, true)) {
            if (!v.is_string()) throw PlanError(path + "/visible", "expected room ids");
            room.visible.push_back(v.get<std::string>());
        }
        const Json& vents = Array(r, "vents", path, true);
        for (size_t k = 0; k < vents.size(); ++k) {
            std::string vpath = path + "/vents/" + std::to_string(k);
            room.vents.push_back(
                {String(vents[k], "id", vpath), Point(Field(vents[k], "at", vpath), vpath + "/at")});
        }
        const Json& patrol = Array(r, "patrol", path, true);
        for (size_t k = 0; k < patrol.size(); ++k)
            room.patrol.push_back(Point(patrol[k], path + "/patrol/" + std::to_string(k)));
        // The stored index is the place the room is about to take, so this has to stay before the
        // push_back, which also moves the id out of room.
        if (!p.roomIndex_.emplace(room.id, p.rooms.size()).second)
            throw PlanError(path + "/id", "room id \"" + room.id + "\" is used twice");
        p.rooms.push_back(std::move(room));
    }

    const Json& kinds = Field(j, "openings", "");
    const Json& connections = Array(j, "connections", "");
    std::set<std::string> connectionIds;
    for (size_t i = 0; i < connections.size(); ++i) {
        std::string path = "/connections/" + std::to_string(i);
        const Json& c = connections[i];
        Connection con;
        con.id = String(c, "id", path);
        if (!connectionIds.insert(con.id).second)
            throw PlanError(path + "/id", "connection id \"" + con.id + "\" is used twice");
        const Json& joined = Array(c, "rooms", path);
        if (joined.size() != 2) throw PlanError(path + "/rooms", "a connection joins two rooms");
        for (size_t k = 0; k < 2; ++k) {
            if (!joined[k].is_string())
                throw PlanError(path + "/rooms/" + std::to_string(k), "expected a room id");
            con.rooms[k] = joined[k].get<std::string>();
            if (!p.roomIndex_.count(con.rooms[k]))
                throw PlanError(path + "/rooms/" + std::to_string(k),
                                "unknown room \"" + con.rooms[k] + "\"");
        }
        con.at = Point(Field(c, "at", path), path + "/at");
        con.opening = String(c, "opening", path);
        con.type = c.contains("type") ? String(c, "type", path) : "Door";
        if (con.type != "Door" && con.type != "Hallway")
            throw PlanError(path + "/type", "unknown connection type \"" + con.type + "\"");
        // A stair connection cuts no wall, so it gets no opening and needs no entry among the
        // kinds. The others take width and height from the kind they name, so an unknown kind is
        // refused as a missing field.
        if (con.opening != "stair") {
            const Json& k = Field(kinds, con.opening.c_str(), "/openings");
            // The opening shares the connection's id, by which OcclusionGroup finds the connection
            // again. The point is the middle of the opening's foot: the portal runs half the width
            // to either side and from y up to y + height.
            p.openings.push_back({con.id, con.opening, con.at[0], con.at[1], con.at[2],
                                  Number(k, "width", "/openings/" + con.opening),
                                  Number(k, "height", "/openings/" + con.opening)});
        }
        p.connections.push_back(con);
    }

    const Json& stairs = Array(j, "stairs", "");
    for (size_t i = 0; i < stairs.size(); ++i) {
        std::string path = "/stairs/" + std::to_string(i);
        const Json& s = stairs[i];
        Vec3 from = Point(Field(s, "from", path), path + "/from"),
             to = Point(Field(s, "to", path), path + "/to");
        Stair st{String(s, "id", path),    from[0], from[1], from[2], to[0], to[1], to[2],
                 Number(s, "width", path), {}};
        // The list of rails is required but may be empty.
        for (auto& r : Array(s, "rails", path))
            st.rails.push_back(r.get<std::string>());
        if (s.contains("steps")) st.steps = static_cast<int>(Number(s, "steps", path));
        p.stairs.push_back(st);
    }

    const Json& slabs = Array(j, "slabs", "", true);
    for (size_t i = 0; i < slabs.size(); ++i) {
        std::string path = "/slabs/" + std::to_string(i);
        p.slabs.push_back(
            {String(slabs[i], "id", path),
             {Span(Field(slabs[i], "x", path), path + "/x"), Span(Field(slabs[i], "z", path), path + "/z")},
             Number(slabs[i], "y", path)});
    }
    p.Check();
    return p;
}

// Throws at the first broken rule and changes nothing. Relies on Read having filled roomIndex_ and
// each room's path, which the messages use.
void Plan::Check() const {
    std::set<std::string> ventIds;
    for (size_t i = 0; i < rooms.size(); ++i) {
        const Room& a = rooms[i];
        // With a slab of 0.3, a room from 0 to 3 has its box top at 2.7, and the room above starts
        // its box at 2.8. A slab thinner than 0.2 would make rooms stacked this way overlap and be
        // refused.
        Range ay{boxBottom(a), boxTop(a)};
        // Starting at i + 1 tests each pair once and blames the room listed later.
        for (size_t k = i + 1; k < rooms.size(); ++k) {
            const Room& b = rooms[k];
            if (Overlap(a.rect.x, b.rect.x) && Overlap(a.rect.z, b.rect.z) &&
                Overlap(ay, {boxBottom(b), boxTop(b)}))
                throw PlanError(b.path, "the box of room \"" + b.id + "\" overlaps room \"" + a.id + "\"");
        }
        for (size_t k = 0; k < a.visible.size(); ++k)
            if (!roomIndex_.count(a.visible[k]))
                throw PlanError(a.path + "/visible/" + std::to_string(k),
                                "unknown room \"" + a.visible[k] + "\"");
        // Wall thickness is not subtracted: the point is held against the full rect, and in height
        // against the box, so a point up to 0.2 below the walking surface still passes.
        auto inside = [&](const Vec3& v) {
            return Inside(a.rect.x, v[0]) && Inside(a.rect.z, v[2]) && Inside(ay, v[1]);
        };
        for (size_t k = 0; k < a.vents.size(); ++k) {
            // The set outlives the loop over rooms, so a vent id is unique in the whole house and
            // not just in its room.
            if (!ventIds.insert(a.vents[k].id).second)
                throw PlanError(a.path + "/vents/" + std::to_string(k) + "/id",
                                "vent id \"" + a.vents[k].id + "\" is used twice");
            if (!inside(a.vents[k].at))
                throw PlanError(a.path + "/vents/" + std::to_string(k) + "/at",
                                "the vent lies outside room \"" + a.id + "\"");
        }
        for (size_t k = 0; k < a.patrol.size(); ++k)
            if (!inside(a.patrol[k]))
                throw PlanError(a.path + "/patrol/" + std::to_string(k),
                                "the point lies outside room \"" + a.id + "\"");
    }
}

}  // namespace house
