/*
 * Turns the description into one object tree of searchable props that stand at a series of places,
 * and hangs it under the house's Fixed group. AddWanderingProps builds the groups and then the
 * nook through one Builder, whose id counter they share, and joins them in a final component that
 * refers to them by id. Objects point at one another by number, so an id is often drawn before its
 * object is built and handed back through a reference parameter. Bad input throws PlanError with
 * the place in the description, before the new tree is attached to the document.
 */
#include "wandering.h"

#include <cmath>

#include "scare_parts.h"

namespace house {

namespace {

using namespace scare;

constexpr const char* kPuff = "templates/spooky/DustPuff.json";
constexpr const char* kCoins = "templates/house/SearchCoins.json";
constexpr const char* kFanfare = "Fanfare";

// Reads a two-number array and writes it as an object: [2, 5] becomes {"min": 2, "max": 5}. An
// entry written as 2.0 is a floating-point number in JSON and is refused. Top-level settings pass
// an empty path, so their errors read "/key".
Json Pair(const Json& d, const char* key, const std::string& path) {
    const Json& v = Field(d, key, path);
    if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() || !v[1].is_number_integer())
        throw PlanError(path + "/" + key, "expected [min, max] whole numbers");
    return {{"min", v[0]}, {"max", v[1]}};
}

// Returns a reference into the plan's own list, so the plan has to outlive the result. The first
// room with the id wins, and an unknown id throws instead of giving a default.
const Room& RoomOf(const Plan& plan, const Json& j, const std::string& path) {
    const std::string id = String(j, "room", path);
    for (auto& r : plan.rooms)
        if (r.id == id) return r;
    throw PlanError(path + "/room", "no room \"" + id + "\"");
}

// The spot must lie strictly inside the room's rectangle, since a point exactly on a wall line is
// refused, and within 1 cm of the room's floor height.
void InRoom(const Room& r, const Vec3& at, const std::string& path) {
    if (at[0] <= r.rect.x.lo || at[0] >= r.rect.x.hi || at[2] <= r.rect.z.lo || at[2] >= r.rect.z.hi ||
        std::abs(at[1] - r.bottom) > 0.01)
        throw PlanError(path + "/at", "not on the floor of " + r.id);
}

// A searchable chest of primitives whose lid opens when searched; `self` is its object.
Json PropObject(const std::string& kind, int64_t self, Ids& id, const std::string& path) {
    // Size is width, height and depth in metres, and the other boxes, the collider and the spawn
    // point are derived from it. A new kind needs a branch here with both materials and a size.
    std::string body, lid;
    Vec3 size;
    if (kind == "toy_chest") {
        body = "toy_red", lid = "toy_blue", size = {0.9, 0.5, 0.5};
    } else if (kind == "hamper") {
        body = "wicker", lid = "wicker", size = {0.7, 0.4, 0.45};
    } else if (kind == "crate") {
        body = "wood_dark", lid = "wood_dark", size = {0.8, 0.5, 0.6};
    } else {
        throw PlanError(path + "/prop", "unknown prop \"" + kind + "\"");
    }
    // The ids are drawn first because the searchable component names the hinge and the spawn
    // target before those objects are put together.
    const int64_t hinge = id(), lidBox = id(), bodyBox = id(), target = id();
    // The hinge sits on the top back edge and the board is shifted forward by half the depth, so
    // turning the hinge swings the lid about that edge. For the toy chest the hinge is at (0, 0.5,
    // -0.25), and the board's centre at z 0.25 in hinge space comes back over the middle of the
    // body.
    Json hingeObject = {{"id", hinge},
                        {"name", "Lid"},
                        {"position", Vec(0, size[1], -size[2] / 2)},
                        {"components", Json::array({Tween(0.5, Json())})},
                        {"children", Json::array({Box(lidBox, "LidBoard", {0, 0.02, size[2] / 2},
                                                      {size[0] + 0.04, 0.04, size[2] + 0.04}, lid)})}};
    // The tween is made without an end value and gets a rotation here. Turning by -60 degrees
    // about X lifts the front edge of the board, which lies on the hinge's +Z side.
    hingeObject["components"][0]["_animateRotation"] = true;
    hingeObject["components"][0]["_endingRotation"] = Vec(-60, 0, 0);
    Json bodyObject = Box(bodyBox, "Body", {0, size[1] / 2, 0}, size, body);
    // This chest can be searched again and again and holds no coins of its own; the coins of the
    // description go into the nook's reward.
    Json searchable = {{"type", "Interactable_Searchable"},
                       {"_triggerEventsOnce", false},
                       {"_oneTimeSearch", false},
                       {"_canSpawnMonster", false},
                       {"_coins", 0},
                       {"_coinsPrefab", kCoins},
                       {"_animationOnSearch", hinge},
                       {"_spawnTargetPosition", target}};
    // The collider is slightly larger than the body and raised by 2 cm so that it also takes in
    // the closed lid. For the toy chest it reaches from y -0.005 to 0.545, and the top of the lid
    // is at 0.54.
    return {
        {"id", self},
        {"name", kind},
        {"layer", "Interactable"},
        {"components", Json::array({{{"type", "BoxCollider"},
                                     {"center", Vec(0, size[1] / 2 + 0.02, 0)},
                                     {"size", Vec(size[0] + 0.05, size[1] + 0.05, size[2] + 0.05)}},
                                    searchable,
                                    {{"type", "WanderingProp"}, {"_searchable", self}}})},
        {"children",
         Json::array({bodyObject,
                      hingeObject,
                      {{"id", target}, {"name", "SpawnTarget"}, {"position", Vec(0, size[1] + 0.3, 0)}}})}};
}

// Plan and description are held by reference and must outlive the builder. The id counter is
// shared by the groups and the nook, which keeps their numbers apart.
struct Builder {
    const Plan& plan;
    const Json& d;
    Ids id;

    // A place: its object at the floor spot and, as a child, the volume across its doorway.
    Json Place(const Json& p, const std::string& name, const std::string& path, bool secret, Json triggers,
               int64_t& self) {
        const Room& room = RoomOf(plan, p, path);
        const Vec3 at = ReadVec(p, "at", path);
        InRoom(room, at, path);
        const double yaw = NumberOr(p, "yaw", 0, path);
        // The id goes back to the caller through `self`, because the group component has to list
        // its places by id.
        self = id();
        Json place = {{"id", self}, {"name", name}, {"position", Vec(at)}, {"rotation", Vec(0, yaw, 0)}};
        // The count range is read from the top level of the description, so the places share one
        // setting.
        Json component = {{"type", "WanderingPropLocation"},
                          {"_triggerCountRange", Pair(d, "triggerCountRange", "")}};
        // A secret place gets no volume, trigger or sounds, and its entry needs no "doorway". It
        // also ends up without a "children" array.
        if (!secret) {
            const std::string cid = String(p, "doorway", path);
            const Connection* c = nullptr;
            // The connection must have the wanted id and also border this room, so a doorway
            // elsewhere in the house is refused even though its id exists.
            for (auto& k : plan.connections)
                if (k.id == cid && (k.rooms[0] == room.id || k.rooms[1] == room.id)) c = &k;
            if (!c) throw PlanError(path + "/doorway", "no doorway \"" + cid + "\" of " + room.id);
            // Across the path: a doorway in an east or west wall is crossed along X.
            const bool xWall =
                std::abs(c->at[0] - room.rect.x.lo) < 0.05 || std::abs(c->at[0] - room.rect.x.hi) < 0.05;
            // The volume takes the room's floor height instead of the connection's own, which puts
            // it level with the place it is a child of.
            const Vec3 door = {c->at[0], room.bottom, c->at[2]};
            const int64_t volume = id();
            // The volume is a child of a turned place, so the place's yaw is taken out of both its
            // offset and its own turn. With a place yaw of 30 and a doorway in an east wall, the
            // local yaw is 60, and parent and child add up to 90 in the world.
            Json v = Volume(volume, "Volume", Local({door[0] - at[0], 0, door[2] - at[2]}, yaw),
                            (xWall ? 90 : 0) - yaw, ReadVec(d, "volume", ""));
            place["children"] = Json::array({v});
            component["_trigger"] = volume;
            component["_transitionTriggers"] = std::move(triggers);
        }
        // The component is copied into the array here, so its fields have to be complete by this
        // point.
        place["components"] = Json::array({component});
        return place;
    }

    Json Group(const Json& g, const std::string& path) {
        const std::string name = String(g, "name", path);
        // The prop's id is needed by the sounds of the places, long before the prop object itself
        // is made, so it is reserved up front.
        const int64_t self = id(), prop = id();
        Json children = Json::array();
        Json locations = Json::array();
        const Json& places = Field(g, "places", path);
        if (!places.is_array() || places.size() < 3)
            throw PlanError(path + "/places", "a group needs its start and at least two other places");
        for (size_t i = 0; i < places.size(); ++i) {
            const std::string ppath = path + "/places/" + std::to_string(i);
            int64_t place = 0;
            // The list is built afresh for each place, but its sounds refer to the same prop,
            // which is the one object of the group that moves between places.
            Json sounds = Json::array();
            // The place's sounds come from the prop standing there.
            for (auto& s : Field(d, "transitionTriggers", ""))
                sounds.push_back(Sound(s.get<std::string>(), prop));
            // Place writes the new id into `place`, which the following line records. The order of
            // the description is kept, so locations[0] is the starting place.
            children.push_back(
                Place(places[i], name + "_" + String(places[i], "room", ppath), ppath, false, sounds, place));
            locations.push_back(place);
        }
        int64_t secret = 0;
        // The secret place becomes a child like the others but is left out of the location list,
        // so it is reachable only through its own field in the component.
        children.push_back(
            Place(Field(g, "secret", path), name + "_Secret", path + "/secret", true, Json::array(), secret));
        // The prop starts under its starting place.
        children[0]["children"].push_back(PropObject(String(g, "prop", path), prop, id, path));
        // The first location is given as the start, and it has to be the place the prop object was
        // just nested under. The prop has no position of its own and so takes over that place's
        // spot and yaw.
        Json component = {{"type", "WanderingPropGroup"},
                          {"_prop", prop},
                          {"_startingPropLocation", locations[0]},
                          {"_secretPropLocation", secret},
                          {"_propLocations", locations},
                          {"_transitionPrefab", kPuff},
                          {"_transitionThresholdRange", Pair(d, "transitionThresholdRange", "")},
                          {"_secretThresholdRange", Pair(d, "secretThresholdRange", "")},
                          {"_transitionMinimumDistance", Number(d, "transitionMinimumDistance", "")}};
        return {
            {"id", self}, {"name", name}, {"components", Json::array({component})}, {"children", children}};
    }

    // The nook: planks across it (on until the secret), the glow (off until then), the reward.
    Json Nook(int64_t& planks, int64_t& glow) {
        // Two ids are returned through the parameters because the component that switches the
        // planks and the glow is built by the caller.
        const Json& n = Field(d, "nook", "");
        const Room& room = RoomOf(plan, n, "/nook");
        const Vec3 p = ReadVec(n, "planks", "/nook"), r = ReadVec(n, "reward", "/nook");
        InRoom(room, r, "/nook/reward");
        planks = id();
        glow = id();
        Json boards = Json::array();
        // The boards are centred at heights 0.3, 0.75, 1.2 and 1.65, which leaves gaps of 0.27
        // between boards 0.18 high.
        for (int k = 0; k < 4; ++k)
            boards.push_back(Box(id(), "Plank_" + std::to_string(k), {0, 0.3 + 0.45 * k, 0},
                                 {1.9, 0.18, 0.04}, "wood_dark"));
        // One collider on the parent spans from its base to a height of 2, so the gaps between the
        // boards are closed as well, and switching off this one object takes away the boards and
        // that collider together.
        Json planksObject = {
            {"id", planks},
            {"name", "Planks"},
            {"position", Vec(p)},
            {"components",
             Json::array(
                 {{{"type", "BoxCollider"}, {"center", Vec(0, 1.0, 0)}, {"size", Vec(1.9, 2.0, 0.1)}}})},
            {"children", boards}};
        // The glow hangs 0.8 above the reward's spot and starts inactive. Its light is a child, so
        // it comes on with the same switch.
        Json glowObject = {
            {"id", glow},
            {"name", "Glow"},
            {"active", false},
            {"position", Vec(r[0], r[1] + 0.8, r[2])},
            {"components", Json::array({Particles(Burst::Glow)})},
            {"children", Json::array({{{"id", id()},
                                       {"name", "Light"},
                                       {"components", Json::array({{{"type", "Light"},
                                                                    {"lightType", 2},
                                                                    {"color", Vec(1, 0.85, 0.4)},
                                                                    {"intensity", 1.5},
                                                                    {"range", 3}}})}}})}};
        const int64_t reward = id(), chest = id(), target = id();
        // Unlike the wandering chests, this one can be searched once and takes its coins from the
        // description. The OneTimeReward component points back at the object it sits on and
        // carries the secret's id.
        Json rewardObject = {
            {"id", reward},
            {"name", "NookReward"},
            {"layer", "Interactable"},
            {"position", Vec(r)},
            {"components",
             Json::array({{{"type", "BoxCollider"}, {"center", Vec(0, 0.2, 0)}, {"size", Vec(0.5, 0.4, 0.4)}},
                          {{"type", "Interactable_Searchable"},
                           {"_oneTimeSearch", true},
                           {"_canSpawnMonster", false},
                           {"_coins", Integer(n, "coins", "/nook")},
                           {"_coinsPrefab", kCoins},
                           {"_spawnTargetPosition", target}},
                          {{"type", "OneTimeReward"},
                           {"_rewardObject", reward},
                           {"_secretID", String(n, "secretID", "/nook")}}})},
            {"children",
             Json::array({Box(chest, "Chest", {0, 0.2, 0}, {0.45, 0.35, 0.35}, "frame_gold"),
                          {{"id", target}, {"name", "SpawnTarget"}, {"position", Vec(0, 0.7, 0)}}})}};
        // The parent has no position, so the planks, glow and reward keep the coordinates read
        // from the description.
        return {{"id", id()},
                {"name", "SecretNook"},
                {"children", Json::array({planksObject, glowObject, rewardObject})}};
    }
};

}  // namespace

void AddWanderingProps(const Plan& plan, const Json& description, Json& houseDocument) {
    // Numbering starts above the highest id already in the document, so new objects cannot collide
    // with those built earlier.
    Builder b{plan, description, Ids{MaxId(houseDocument) + 1}};
    Json& house = houseDocument["objects"][0];
    Json* fixed = nullptr;
    // The pointer leads into the house's list of children. It stays valid because that list is not
    // changed afterwards; only the Fixed group's own list grows, in the last step.
    for (auto& c : house["children"])
        if (c.value("name", "") == "Fixed") fixed = &c;
    if (!fixed) throw PlanError("", "the house has no Fixed group");
    const Json& groups = Field(description, "groups", "");
    if (!groups.is_array() || groups.empty()) throw PlanError("/groups", "expected a list of groups");
    Json children = Json::array();
    Json ids = Json::array();
    for (size_t i = 0; i < groups.size(); ++i) {
        children.push_back(b.Group(groups[i], "/groups/" + std::to_string(i)));
        // The component refers to the groups by id, in the order of the description.
        ids.push_back(children.back()["id"]);
    }
    int64_t planks = 0, glow = 0;
    // This call fills in both ids, so it has to come before the component that uses them; until
    // then they are 0.
    children.push_back(b.Nook(planks, glow));
    const int64_t self = b.id();
    Json component = {{"type", "WanderingProps"},
                      {"_propGroups", ids},
                      {"_secretColliderObject", planks},
                      {"_secretEffectsObject", glow},
                      {"_secretEventTriggers", Json::array({Sound(kFanfare, glow)})}};
    (*fixed)["children"].push_back({{"id", self},
                                    {"name", "WanderingProps"},
                                    {"components", Json::array({component})},
                                    {"children", children}});
}

}  // namespace house
