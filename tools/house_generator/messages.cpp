/*
 * Turns the described messages into template instances in the house document. For each layout it
 * finds or makes the group objects, then takes every message through the same steps: its type sets
 * the number, door and name, its room and wall give position and yaw, and a distance test against
 * the room's doorways may refuse it. A fault throws at once, leaving the messages added before it
 * in the document.
 */
#include "messages.h"

#include <cmath>
#include <string>

#include "emit.h"
#include "read.h"

namespace house {

namespace {

// Ids inside the message template.
constexpr int64_t kMessageComponent = 10;
constexpr int kDoorCount = 5;

// Returns the first child of that name or appends an empty one, using up an id only then. The
// reference holds until the parent gains another child, which may move the existing ones.
Json& Group(Json& parent, const std::string& name, int64_t& next) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return c;
    parent["children"].push_back({{"id", next++}, {"name", name}, {"children", Json::array()}});
    return parent["children"].back();
}

struct Wall {
    // The point `along` (0..1, from the low end) on the wall's face, and the yaw that turns the
    // template's readable -Z side into the room.
    Vec3 at;
    double yaw;
};

Wall WallOf(const Plan& plan, const Room& r, const std::string& wall, double along, double height,
            double offWall, const std::string& path) {
    // Both ends are refused, since they lie in the room's corners.
    if (!(along > 0.0 && along < 1.0)) throw PlanError(path + "/along", "expected a number inside 0..1");
    // Half the wall's thickness leads from the room's edge to the wall's face. In a room x 0..6, z
    // 0..4 with walls of 0.2 and offWall 0.02, north at 0.25 gives x 1.5 and z 3.88.
    const double face = plan.wall / 2 + offWall;
    const double x = r.rect.x.lo + along * r.rect.x.size(), z = r.rect.z.lo + along * r.rect.z.size();
    const double y = r.bottom + height;
    // At yaw 0 the -Z side already looks away from the north wall; the other walls turn it to
    // match.
    if (wall == "north") return {{x, y, r.rect.z.hi - face}, 0};
    if (wall == "south") return {{x, y, r.rect.z.lo + face}, 180};
    if (wall == "east") return {{r.rect.x.hi - face, y, z}, 90};
    if (wall == "west") return {{r.rect.x.lo + face, y, z}, -90};
    throw PlanError(path + "/wall", "expected north, south, east or west, not \"" + wall + "\"");
}

}  // namespace

void AddMessages(const Plan& plan, const Json& description, Json& houseDocument) {
    const std::string templ = String(description, "template", "");
    const double height = Number(description, "height", "");
    const double offWall = Number(description, "offWall", "");
    const double clear = Number(description, "clearOfDoorways", "");
    const Json& layouts = Field(description, "layouts", "");
    if (!layouts.is_object()) throw PlanError("/layouts", "expected an object of layouts");
    // Taken once, before anything is added; each new group and message then counts it up.
    int64_t next = MaxId(houseDocument) + 1;
    Json& house = houseDocument["objects"][0];
    Json& layoutsGroup = Group(house, "Layouts", next);
    for (auto& [layout, messages] : layouts.items()) {
        const std::string lpath = "/layouts/" + layout;
        if (!messages.is_array()) throw PlanError(lpath, "expected a list of messages");
        Json& group = Group(Group(layoutsGroup, layout, next), "Messages", next);
        for (size_t i = 0; i < messages.size(); ++i) {
            const Json& m = messages[i];
            const std::string path = lpath + "/" + std::to_string(i);
            const std::string type = String(m, "type", path);
            // The values of a joke, which needs no door field.
            int messageType = 2, door = 0;
            std::string name = "SlimeLight_Joke";
            if (type == "pin" || type == "symbol") {
                messageType = type == "pin" ? 0 : 1;
                door = Integer(m, "door", path);
                if (door < 0 || door >= kDoorCount) throw PlanError(path + "/door", "expected 0..4");
                // A pin for door 3 becomes SlimeLight_K3, a symbol SlimeLight_W3.
                name = std::string("SlimeLight_") + (type == "pin" ? "K" : "W") + std::to_string(door);
            } else if (type != "joke") {
                throw PlanError(path + "/type", "expected pin, symbol or joke, not \"" + type + "\"");
            }
            const std::string roomId = String(m, "room", path);
            const Room* room = nullptr;
            for (auto& r : plan.rooms)
                if (r.id == roomId) room = &r;
            if (!room) throw PlanError(path + "/room", "no room \"" + roomId + "\"");
            const Wall w =
                WallOf(plan, *room, String(m, "wall", path), Number(m, "along", path), height, offWall, path);
            for (auto& c : plan.connections) {
                if (c.rooms[0] != roomId && c.rooms[1] != roomId) continue;
                // Distance is measured on the ground plan alone, so the height test first drops
                // openings of another storey: with a storey of 3, those 1.5 or more from the
                // room's bottom.
                if (std::abs(c.at[1] - room->bottom) < plan.storey / 2 &&
                    std::hypot(c.at[0] - w.at[0], c.at[2] - w.at[2]) < clear)
                    throw PlanError(path, "within " + std::to_string(clear) + " m of doorway " + c.id);
            }
            group["children"].push_back(
                {{"id", next++},
                 {"template", templ},
                 {"name", name},
                 {"position", Vec(w.at)},
                 {"rotation", Vec(0, w.yaw, 0)},
                 {"overrides",
                  Json::array({{{"target", kMessageComponent},
                                {"fields", {{"_messageType", messageType}, {"_doorIndex", door}}}}})}});
        }
    }
}

}  // namespace house
