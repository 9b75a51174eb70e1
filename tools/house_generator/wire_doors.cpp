/*
 * Adds a wire box and a set of door lamps to the house document for each door entry of kind
 * "wire". Run walks the layouts, finds the door object already built for each entry and reads its
 * frame, and AddWireDoor uses that frame to place both templates. The box and the lamps carry the
 * same door number, and the lamps also get the id of the door component. The doors must therefore
 * be in the document first, and anything that cannot be matched or placed throws PlanError.
 */
#include "wire_doors.h"

#include <cmath>
#include <string>

#include "emit.h"
#include "read.h"

namespace house {

namespace {

constexpr const char* kBoxTemplate = "templates/puzzles/WireBox.json";
constexpr const char* kLampsTemplate = "templates/puzzles/WireDoorLamps.json";
// The component ids inside those templates that take the door's number.
constexpr int64_t kBoxComponent = 2;
constexpr int64_t kReceiverComponent = 2;
// The box's centre height, and its gap from the door frame (its half width is 0.18).
constexpr double kBoxHeight = 1.3;
// Measured from the edge of the leaf to the centre of the box, so 0.45 - 0.18 = 0.27 m of wall
// stays free between them.
constexpr double kBesideFrame = 0.45;
constexpr double kPostDepth = 0.12;

// Looks at direct children only and gives nullptr when there is no match. The pointer leads into
// the array and is lost once that array grows.
Json* Named(Json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The generated door of a connection: where it stands, which way it faces, its hinge side and
// width, and the id of its door component.
struct DoorFrame {
    Vec3 at{};
    // The pair (nx, nz) is the door's facing direction on the ground, derived from yaw in degrees.
    double yaw = 0, nx = 0, nz = 1;
    int hinge = -1;
    double width = 1;
    int64_t component = 0;

    // Turns door coordinates into world ones: x runs along the wall, z along the facing direction.
    // At yaw 90, with nx = 1 and nz = 0, local x = 1 moves one unit towards -Z and local z = 1
    // moves one unit towards +X.
    Vec3 World(double x, double y, double z) const {
        return {at[0] + nz * x + nx * z, at[1] + y, at[2] - nx * x + nz * z};
    }
    // Signed distance of a world point from the door's plane, positive on the side the door faces.
    double LocalZ(double wx, double wz) const { return (wx - at[0]) * nx + (wz - at[2]) * nz; }
};

DoorFrame FrameOf(const Json& door, const std::string& path) {
    DoorFrame f;
    for (int i = 0; i < 3; ++i)
        f.at[static_cast<size_t>(i)] = door.at("position")[static_cast<size_t>(i)].get<double>();
    f.yaw = door.at("rotation")[1].get<double>();
    f.nx = std::sin(f.yaw * kPi / 180.0);
    f.nz = std::cos(f.yaw * kPi / 180.0);
    for (auto& c : door.at("components"))
        if (c.value("type", "") == "Interactable_Door") f.component = c.at("id").get<int64_t>();
    for (auto& ch : door.at("children"))
        if (ch.value("name", "") == "Hinge") {
            // The hinge's local x gives both its side and the width of the door: x = -0.465 means
            // hinge side -1 and a width of 2 * (0.465 + 0.035) = 1. Without a Hinge child the
            // defaults of -1 and 1 stay.
            const double x = ch.at("position")[0].get<double>();
            f.hinge = x < 0 ? -1 : 1;
            f.width = 2 * (std::abs(x) + 0.035);
        }
    // An id of 0 stands for "not found", and the lamps could not be tied to a door without it.
    if (!f.component) throw PlanError(path, "the door has no Interactable_Door component");
    return f;
}

class Builder {
  public:
    Builder(const Plan& plan, const Json& d, Json& doc) : plan_(plan), d_(d), doc_(doc) {
        next_ = MaxId(doc_) + 1;
    }

    void Run() {
        Json* layouts = Named(doc_["objects"][0], "Layouts");
        if (!layouts) throw PlanError("/layouts", "the house has no Layouts group");
        const Json& list = Field(d_, "layouts", "");
        // The description leads: a layout or wire door it names must exist in the document, while
        // doors in the document without an entry are left alone.
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = "/layouts/" + std::to_string(i);
            const std::string id = String(list[i], "id", path);
            Json* group = Named(*layouts, id);
            if (!group) throw PlanError(path, "no layout group \"" + id + "\"");
            for (auto& [cid, entry] : Field(list[i], "doors", path).items()) {
                if (!entry.is_object() || entry.value("kind", "") != "wire") continue;
                const std::string dpath = path + "/doors/" + cid;
                Json* door = Named(*group, "Door_" + cid);
                if (!door) throw PlanError(dpath, "no door was built for " + cid);
                // The frame is copied out of the door by value before the call. AddWireDoor
                // appends to the same list of children, which may move the door object and leave
                // `door` dangling.
                AddWireDoor(cid, entry, FrameOf(*door, dpath), dpath, *group);
            }
        }
    }

  private:
    int64_t Id() { return next_++; }

    void AddWireDoor(const std::string& cid, const Json& entry, const DoorFrame& f, const std::string& path,
                     Json& group) {
        const int number = Integer(entry, "door", path);
        if (number < 0 || number > 4) throw PlanError(path + "/door", "a wire door number lies in 0-4");
        const std::string boxRoom = String(entry, "box", path);
        const Connection* connection = nullptr;
        for (auto& c : plan_.connections)
            if (c.id == cid) connection = &c;
        // The connection is looked up in the plan to make sure the named room really lies on one
        // side of this door.
        if (!connection || (connection->rooms[0] != boxRoom && connection->rooms[1] != boxRoom))
            throw PlanError(path + "/box", "room \"" + boxRoom + "\" is not on either side of " + cid);
        const Room& room = plan_.room(boxRoom);
        // The room's centre tells which side of the door the room is on; the box goes onto that
        // face.
        const double cx = (room.rect.x.lo + room.rect.x.hi) / 2, cz = (room.rect.z.lo + room.rect.z.hi) / 2;
        const int side = f.LocalZ(cx, cz) > 0 ? 1 : -1;
        const bool post = d_.contains("doorways") && d_["doorways"].contains(cid) &&
                          d_["doorways"][cid].value("mount", "") == "post";
        // Half the thickness of whatever carries the box, so that it lands on the surface: the
        // wall, or a free-standing post where the doorway's mount is "post".
        const double face = post ? kPostDepth / 2 : plan_.wall / 2;
        // Beside the latch, where the leaf never swings over it, unless the room's wall ends there.
        const double offset = f.width / 2 + kBesideFrame;
        // Only the coordinate along the wall is checked: the box stands on the room's boundary.
        const bool alongX = std::abs(f.nz) > std::abs(f.nx);
        // Tests the outer edge of the box, with 5 cm to spare before the room's corner. For a door
        // 1 wide the edge lies 0.5 + 0.45 + 0.18 = 1.13 from the door's centre.
        auto fits = [&](int sign) {
            const Vec3 p = f.World(sign * (offset + 0.18), 0, 0);
            const Range& along = alongX ? room.rect.x : room.rect.z;
            const double v = alongX ? p[0] : p[2];
            return v > along.lo + 0.05 && v < along.hi - 0.05;
        };
        // The latch side is opposite the hinge and is preferred; the hinge side is taken only if
        // the box fits there and not at the latch. If neither fits, the latch side is picked and
        // the next check throws.
        const int sign = fits(-f.hinge) || !fits(f.hinge) ? -f.hinge : f.hinge;
        if (!fits(sign)) throw PlanError(path + "/box", "no wall beside " + cid + " in " + boxRoom);
        const Vec3 at = f.World(sign * offset, kBoxHeight, side * face);
        // The turn makes the box's +Z point at the wall on either side of the door. Adding 360
        // before the remainder keeps slightly negative yaws positive: 270 with side 1 gives 810,
        // which becomes 90.
        const double yaw = std::fmod(f.yaw + (side > 0 ? 180.0 : 0.0) + 360.0, 360.0);
        if (post) {
            // The post is 1.55 high and centred at 0.775, so it stands on the floor and ends 0.25
            // above the box's centre. It is centred in the door's plane, with the box on its face.
            const Vec3 p = f.World(sign * offset, (kBoxHeight + 0.25) / 2, 0);
            group["children"].push_back(
                {{"id", Id()},
                 {"name", "WireBoxPost_" + cid},
                 {"layer", "Ground"},
                 {"position", Vec(p)},
                 {"rotation", Vec(0, f.yaw, 0)},
                 {"scale", Vec(0.3, kBoxHeight + 0.25, kPostDepth)},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                                             {{"type", "MeshFilter"}, {"mesh", "cube"}},
                                             {{"type", "MeshRenderer"},
                                              {"material", "materials/house/wall_inner.json"}}})}});
        }
        const std::string name = "W" + std::to_string(number) + "_" + cid;
        group["children"].push_back({{"id", Id()},
                                     {"template", kBoxTemplate},
                                     {"name", "WireBox_" + name},
                                     {"position", Vec(at)},
                                     {"rotation", Vec(0, yaw, 0)},
                                     {"overrides", Json::array({{{"target", kBoxComponent},
                                                                 {"fields", {{"_doorNumber", number}}}}})}});
        // The lamps stand at the door's own position and yaw, not beside it like the box. The
        // receiver gets the number the box was given, plus the door component of this layout.
        group["children"].push_back(
            {{"id", Id()},
             {"template", kLampsTemplate},
             {"name", "WireDoorLamps_" + name},
             {"position", Vec(f.at)},
             {"rotation", Vec(0, f.yaw, 0)},
             {"overrides", Json::array({{{"target", kReceiverComponent},
                                         {"fields", {{"_doorNumber", number}, {"_door", f.component}}}}})}});
    }

    const Plan& plan_;
    const Json& d_;
    Json& doc_;
    int64_t next_ = 1;
};

}  // namespace

// The builder lives for this one call; it holds references to the three arguments and edits the
// document in place.
void AddWireDoors(const Plan& plan, const Json& description, Json& houseDocument) {
    Builder(plan, description, houseDocument).Run();
}

}  // namespace house
