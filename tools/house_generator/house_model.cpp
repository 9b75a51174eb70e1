/*
 * Builds the JSON document of the house scene from a parsed plan. The builder first hands out ids
 * to rooms, connections and patrol points, so that each part can refer to the others before they
 * are written. It then emits the architecture reference, the floors with their rooms, the
 * connections and the patrol points as children of one root object. References between components
 * are these numeric ids. A single running counter supplies them, so the order of the steps decides
 * the numbers in the output.
 */
#include "house_model.h"

#include <algorithm>
#include <map>

#include "emit.h"

namespace house {

namespace {

constexpr double kLinkDistance = 4.5;

// Any other type string gives 0, so a misspelt type is written as an ordinary room without an
// error.
int RoomTypeOf(const std::string& type) {
    return type == "Hallway" ? 1 : type == "SecretPassage" ? 2 : 0;
}

// Only a hallway connection differs; a stair or a secret passage is written as 0 like a plain
// doorway.
int ConnectionTypeOf(const std::string& type) {
    return type == "Hallway" ? 1 : 0;
}

class ModelBuilder {
  public:
    // Ids of rooms, connections and patrol points are fixed here, before any object is written,
    // because a room lists its connections, visible rooms and patrol points while those objects
    // may come later in the document. With 3 rooms and 2 connections, the rooms get 1-3, the
    // connections 4-5 and the first patrol point 6.
    explicit ModelBuilder(const Plan& plan) : plan_(plan) {
        for (auto& r : plan.rooms)
            roomIds_[r.id] = next_++;
        for (auto& c : plan.connections)
            connectionIds_[c.id] = next_++;
        // Patrol points in room id order, each room's in its listed order.
        std::vector<const Room*> byId;
        for (auto& r : plan.rooms)
            byId.push_back(&r);
        // Only the pointers are sorted, so the plan keeps its order. The later points_ entries
        // hold these pointers, which is why the plan must outlive the builder.
        std::stable_sort(byId.begin(), byId.end(), [](auto* a, auto* b) { return a->id < b->id; });
        for (auto* r : byId)
            for (size_t k = 0; k < r->patrol.size(); ++k)
                points_.push_back({r, k, next_++});
    }

    // The counter moves on with each part, so reordering these calls renumbers the output. The
    // root takes its id last, after all its descendants.
    Json Build(const std::string& architectureTemplate) {
        Json children = Json::array();
        children.push_back({{"id", next_++}, {"template", architectureTemplate}});
        children.push_back(Rooms());
        children.push_back(Connections());
        children.push_back(Patrol());
        Json root = {{"id", next_++}, {"name", "House"}, {"children", children}};
        return {{"objects", Json::array({root})}};
    }

  private:
    struct Point {
        const Room* room;
        size_t index;
        int64_t id;
    };

    // The floor a connection belongs to: its lower room's (a stair belongs to the lower floor).
    int FloorOf(const Connection& c) const {
        // A stair between floors 0 and 1 gives 0, so it is listed once, by floor 0 alone.
        return std::min(plan_.room(c.rooms[0]).floor, plan_.room(c.rooms[1]).floor);
    }

    Json Rooms() {
        Json floorIds = Json::array(), floors = Json::array();
        for (auto& f : plan_.floors) {
            Json rooms = Json::array(), roomRefs = Json::array(), connectionRefs = Json::array();
            for (auto& r : plan_.rooms) {
                if (r.floor != f.index) continue;
                roomRefs.push_back(roomIds_.at(r.id));
                rooms.push_back(RoomObject(r));
            }
            for (auto& c : plan_.connections)
                if (FloorOf(c) == f.index) connectionRefs.push_back(connectionIds_.at(c.id));
            // The floor's id is drawn after its rooms are written, so ids of vents inside the
            // rooms come before it.
            int64_t id = next_++;
            floorIds.push_back(id);
            floors.push_back({{"id", id},
                              {"name", f.name},
                              {"components", Json::array({{{"type", "Floor"},
                                                           {"height", Round(f.height)},
                                                           {"rooms", roomRefs},
                                                           {"connections", connectionRefs}}})},
                              {"children", rooms}});
        }
        // The upper floors' volumes are made first: the room lookup takes the first volume it
        // overlaps, and a point on a floor reaches into the top of the room below.
        std::reverse(floors.begin(), floors.end());
        // `_floors` keeps the plan's order; only the child objects were reversed above.
        return {{"id", next_++},
                {"name", "Rooms"},
                {"components", Json::array({{{"type", "RoomNetwork"}, {"_floors", floorIds}}})},
                {"children", floors}};
    }

    // The collider is centred on the room, so the object's position is the box centre and not a
    // floor point.
    Json RoomObject(const Room& r) {
        int64_t self = roomIds_.at(r.id);
        double y0 = plan_.boxBottom(r), y1 = plan_.boxTop(r);
        Vec3 centre{(r.rect.x.lo + r.rect.x.hi) / 2, (y0 + y1) / 2, (r.rect.z.lo + r.rect.z.hi) / 2};
        Json patrol = Json::array(), vents = Json::array(), ventRefs = Json::array(),
             connections = Json::array(), visible = Json::array();
        for (auto& p : points_)
            if (p.room == &r) patrol.push_back(p.id);
        // Vents are children of the room, so their world positions are made relative to its
        // centre: in a room from x = 2 to 6, a vent at x = 5 gets 1.
        for (auto& v : r.vents) {
            int64_t id = next_++;
            ventRefs.push_back(id);
            vents.push_back(
                {{"id", id},
                 {"name", v.id},
                 {"position", Vec(v.at[0] - centre[0], v.at[1] - centre[1], v.at[2] - centre[2])}});
        }
        for (auto& c : plan_.connections)
            if (c.rooms[0] == r.id || c.rooms[1] == r.id) connections.push_back(connectionIds_.at(c.id));
        for (auto& v : r.visible)
            visible.push_back(roomIds_.at(v));
        // The width and depth are cut by 0.02, 0.01 at each side, so rooms sharing a wall plane
        // have volumes that do not touch. The height stays whole.
        Json room = {{"id", self},
                     {"name", r.id},
                     {"layer", "Room"},
                     {"position", Vec(centre)},
                     {"components",
                      Json::array({{{"type", "BoxCollider"},
                                    {"size", Vec(r.rect.x.size() - 0.02, y1 - y0, r.rect.z.size() - 0.02)},
                                    {"isTrigger", true}},
                                   {{"type", "RoomCollider"}, {"_room", self}},
                                   {{"type", "Room"},
                                    {"_id", r.id},
                                    {"_type", RoomTypeOf(r.type)},
                                    {"_boxCollider", self},
                                    {"_patrolPositions", patrol},
                                    {"_ventPositions", ventRefs},
                                    {"_roomConnections", connections},
                                    {"_visibleRooms", visible}}})}};
        if (!vents.empty())
            room["children"] = Json::array({{{"id", next_++}, {"name", "Vents"}, {"children", vents}}});
        return room;
    }

    Json Connections() {
        Json list = Json::array();
        for (auto& c : plan_.connections) {
            int64_t self = connectionIds_.at(c.id);
            list.push_back({{"id", self},
                            {"name", c.id},
                            {"position", Vec(c.at)},
                            {"components",
                             Json::array({{{"type", "RoomConnection"},
                                           {"connectedRooms",
                                            Json::array({roomIds_.at(c.rooms[0]), roomIds_.at(c.rooms[1])})},
                                           {"doorSpawnPoint", self},
                                           {"connectionType", ConnectionTypeOf(c.type)}}})}});
        }
        return {{"id", next_++}, {"name", "Connections"}, {"children", list}};
    }

    // Point names join the room id and the index in the room's list, so the first point of a room
    // ends in _0.
    Json Patrol() {
        Json list = Json::array();
        for (auto& p : points_)
            list.push_back({{"id", p.id},
                            {"name", p.room->id + "_" + std::to_string(p.index)},
                            {"position", Vec(p.room->patrol[p.index])}});
        return {
            {"id", next_++},
            {"name", "Patrol"},
            {"components", Json::array({{{"type", "MonsterPatrolling"}, {"_linkDistance", kLinkDistance}}})},
            {"children", list}};
    }

    const Plan& plan_;
    int64_t next_ = 1;
    std::map<std::string, int64_t> roomIds_, connectionIds_;
    std::vector<Point> points_;
};

}  // namespace

Json BuildHouseModel(const Plan& plan, const std::string& architectureTemplate) {
    return ModelBuilder(plan).Build(architectureTemplate);
}

}  // namespace house
