/*
 * Adds the door locks and the loose slime to the house document. A Builder walks a fixed table of
 * locks; for each it looks up the door's component id, works out where the doorway lies and which
 * way it faces, and builds either breakable planks or a sheet of goo with blobs, referring back to
 * that door. Afterwards it spreads puddles and decorations through the rooms and checks their
 * totals. New ids come from one counter that starts above the highest id present. The doors must
 * already be in the document, or the locks are written with a null door.
 */
#include "module_objects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "emit.h"
#include "furniture.h"

namespace house {

namespace {

constexpr const char* kPlankMaterial = "materials/module_objects/plank.json";
constexpr const char* kGooMaterial = "materials/module_objects/door_goo.json";

struct Lock {
    const char* connection;
    const char* layout;  // "layout_a", "layout_b", or "" for the fixed front door
    const char* kind;    // "boards" or "slime"
    int count;
    const char* face;  // the room the player reaches it from
    // Read for slime locks only and given to each of their blobs.
    double timeToVacuum = 2.5;
    bool cinematic = false;
};

// The door kinds of the two layouts, and the front door.
const Lock kLocks[] = {
    {"C04", "layout_b", "boards", 2, "1_DiningRoom"}, {"C11", "layout_a", "boards", 3, "1_Hall"},
    {"C16", "layout_b", "boards", 3, "0_Workshop"},   {"C23", "layout_a", "boards", 2, "2_Landing"},
    {"C05", "layout_b", "slime", 2, "1_Hall"},        {"C06", "layout_a", "slime", 2, "1_Kitchen"},
    {"C17", "layout_a", "slime", 3, "0_Corridor"},    {"C20", "layout_b", "slime", 3, "2_Landing"},
    {"C01", "", "slime", 3, "1_Foyer", 2.0, true},
};

// How many loose targets each room gets: 20 puddles and 30 decorations in all, none in the
// foyer or the lab.
const char* const kTwoDecorations[] = {"1_Hall",    "1_LivingRoom", "1_Kitchen", "1_DiningRoom",
                                       "2_Landing", "3_Attic",      "0_Cellar"};
// The totals fix the number of rooms: besides the foyer and lab there must be 23, as 23 less these
// 3 gives 20 puddles and 23 plus the 7 above gives 30 decorations.
const char* const kNoPuddle[] = {"1_SecretPassage", "3_AtticStorage", "0_Boiler"};

class Builder {
  public:
    Builder(const Plan& plan, Json& doc) : plan_(plan), doc_(doc) { next_ = MaxId(doc_) + 1; }

    void Run() {
        Json& house = doc_["objects"][0];
        Json& fixed = Child(house, "Fixed");
        Json& layouts = Child(house, "Layouts");
        for (auto& lock : kLocks) {
            Json& parent = *lock.layout ? Child(layouts, lock.layout) : fixed;
            // Searched in the group that receives the lock, so a layout's lock finds that layout's
            // own door. This is a copy of the id, null when there is no such door yet.
            Json door = FindDoor(*lock.layout ? parent : fixed, lock.connection);
            parent["children"].push_back(std::string(lock.kind) == "boards" ? Boards(lock, door)
                                                                            : Slime(lock, door));
        }
        fixed["children"].push_back(LooseSlime());
    }

  private:
    // Where a doorway is and which way its face looks (unit vector into the face room).
    struct Doorway {
        Vec3 centre;
        double nx, nz;  // into the face room
        double width;
        bool alongX;  // the opening spans x
    };

    // The connection gives the point and the face room gives the direction: the edge of that room
    // on which the point lies decides both the normal and the axis of the opening. An unknown
    // connection, or a point on none of the four edges, throws.
    Doorway DoorwayOf(const Lock& lock) const {
        const Connection* c = nullptr;
        for (auto& k : plan_.connections)
            if (k.id == lock.connection) c = &k;
        if (!c) throw PlanError(std::string("/module objects/") + lock.connection, "no such connection");
        const Room& face = plan_.room(lock.face);
        // Each doorway counts as 1 wide unless the stair case below replaces it.
        Doorway d{c->at, 0, 0, 1.0, true};
        for (auto& s : plan_.stairs)
            if (s.id == "MainStair" && std::string(lock.connection) == "C11") {
                // The gate at the stair's foot, across the flight.
                d.centre = {s.fx, s.fy, s.fz};
                d.width = s.width;
                // The normal points to lower z, and alongX keeps its true, so the planks lie
                // across the flight's width.
                d.nz = -1;
                return d;
            }
        const double x = c->at[0], z = c->at[2];
        // A room spanning x 4..10 with the doorway at x 4 gets nx 1, at x 10 it gets -1. The x
        // edges are tested first, so a point in a corner counts as theirs.
        if (std::abs(x - face.rect.x.lo) < 1e-6 || std::abs(x - face.rect.x.hi) < 1e-6) {
            d.alongX = false;
            d.nx = std::abs(x - face.rect.x.lo) < 1e-6 ? 1 : -1;
        } else if (std::abs(z - face.rect.z.lo) < 1e-6 || std::abs(z - face.rect.z.hi) < 1e-6) {
            d.nz = std::abs(z - face.rect.z.lo) < 1e-6 ? 1 : -1;
        } else {
            throw PlanError(std::string("/module objects/") + lock.connection,
                            "the doorway is not on a wall of " + std::string(lock.face));
        }
        return d;
    }

    // A point of the doorway: `across` metres along the opening, `out` metres into the face
    // room, `up` above the floor.
    static Vec3 At(const Doorway& d, double across, double out, double up) {
        Vec3 p = d.centre;
        p[0] += d.nx * out + (d.alongX ? across : 0);
        p[2] += d.nz * out + (d.alongX ? 0 : across);
        p[1] += up;
        return p;
    }
    // At 90 the object's own x axis runs along z, so widths can be given as x for both kinds of
    // wall.
    static Json Yaw(const Doorway& d) { return Vec(0, d.alongX ? 0 : 90, 0); }

    Json Boards(const Lock& lock, const Json& door) {
        const Doorway d = DoorwayOf(lock);
        // Half the wall leads to its face, and 0.06 more keeps the planks in front of it.
        const double out = plan_.wall / 2 + 0.06;
        Json planks = Json::array(), refs = Json::array();
        for (int i = 0; i < lock.count; ++i) {
            // Spread from 0.55 to 1.85: two planks land on those ends, three at 0.55, 1.2 and
            // 1.85. A single plank stays at 0.55, and the max keeps its divisor from being zero.
            const double up = 0.55 + 1.3 * i / std::max(1, lock.count - 1) * (lock.count > 1 ? 1 : 0);
            const double tilt = (i % 2 ? -8 : 9);
            // Taken before anything is built, because the board's component names its model,
            // collider, holder and pieces by id.
            int64_t self = next_++, collider = next_++, model = next_++, holder = next_++;
            int64_t pieceA = next_++, pieceB = next_++;
            Json pieces = Json::array();
            // For a width of 1 each half is 0.6 long and centred 0.32 off the middle, so the two
            // bodies start with a gap of 0.04 instead of overlapping.
            for (auto [id, side] : {std::pair{pieceA, -1.0}, std::pair{pieceB, 1.0}})
                pieces.push_back({{"id", id},
                                  {"name", "Piece"},
                                  {"position", Vec(side * d.width * 0.32, 0, 0)},
                                  {"scale", Vec(d.width * 0.6, 0.16, 0.04)},
                                  {"components",
                                   Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                                                {{"type", "Rigidbody"}, {"mass", 2}},
                                                {{"type", "MeshFilter"}, {"mesh", "cube"}},
                                                {{"type", "MeshRenderer"}, {"material", kPlankMaterial}}})}});
            // The component's id, not the plank object's, which is drawn separately below.
            refs.push_back(self);
            Json c = {{"type", "ModuleObject_BreakableBoard"},
                      {"id", self},
                      {"_boardModel", model},
                      {"_boardCollider", collider},
                      {"_shrinkBoardsCurve",
                       {{"keys", Json::array({Json::array({0, 0, 0, 0}), Json::array({1, 1, 2, 0})})}}},
                      {"_physicsBoardsHolder", holder},
                      {"_physicsBoards", Json::array({pieceA, pieceB})},
                      {"_hitBreakableFx", "templates/multitool/fx/BoardSplinters.json"},
                      {"_timeToShrinkPBoards", 2.0},
                      {"_pboardsShrinkTime", 0.5}};
            // The plank object itself is not scaled, so the sizes of the pieces and the collider
            // hold as written; only the model child is stretched. The trigger is 0.02 larger than
            // the model in height and depth.
            planks.push_back(
                {{"id", next_++},
                 {"name", "Plank" + std::to_string(i)},
                 {"layer", "Interactable"},
                 {"position", Vec(At(d, 0, out, up))},
                 {"rotation", Vec(0, d.alongX ? 0 : 90, tilt)},
                 {"components", Json::array({c,
                                             {{"type", "BoxCollider"},
                                              {"id", collider},
                                              {"size", Vec(d.width + 0.3, 0.18, 0.06)},
                                              {"isTrigger", true}}})},
                 {"children",
                  Json::array(
                      {{{"id", model},
                        {"name", "Model"},
                        {"scale", Vec(d.width + 0.3, 0.16, 0.04)},
                        {"components",
                         Json::array({{{"type", "MeshFilter"}, {"mesh", "cube"}},
                                      {{"type", "MeshRenderer"}, {"material", kPlankMaterial}}})}},
                       {{"id", holder}, {"name", "Pieces"}, {"active", false}, {"children", pieces}}})}});
        }
        return {{"id", next_++},
                {"name", std::string(lock.connection) + "_Boards"},
                {"components", Json::array({{{"type", "Breakable_Boards"},
                                             {"_door", door},
                                             {"_breakBoardSFXString", "event:/SFX/World/Hammer/Hit"},
                                             {"_breakableBoards", refs}}})},
                {"children", planks}};
    }

    Json Slime(const Lock& lock, const Json& door) {
        const Doorway d = DoorwayOf(lock);
        const double out = plan_.wall / 2 + 0.08;
        Json blobs = Json::array(), refs = Json::array();
        int64_t sheet = next_++;
        // Three blobs at a width of 1 sit at -0.25, 0 and 0.25 across and 1.0, 1.45 and 1.9 up;
        // two sit at -0.125 and 0.125.
        for (int i = 0; i < lock.count; ++i) {
            // Blobs spread over the opening, low, middle and high.
            const double across = (i - (lock.count - 1) / 2.0) * d.width * 0.25;
            // Low, middle and high, all within the vacuum's reach from eye height.
            const double up = 1.0 + 0.45 * i;
            // The first is the vacuumable component, the second the renderer it lists as its goo
            // mesh, the third the child object that carries that renderer.
            int64_t self = next_++, goo = next_++, gooObject = next_++;
            refs.push_back(self);
            blobs.push_back(
                {{"id", next_++},
                 {"name", "DoorSlime" + std::to_string(i)},
                 {"layer", "Interactable"},
                 {"position", Vec(At(d, across, out, up))},
                 {"rotation", Yaw(d)},
                 {"components",
                  Json::array(
                      {{{"type", "Vacuumable_DoorSlime"},
                        {"id", self},
                        {"timeToVacuum", lock.timeToVacuum},
                        {"_gooMeshes", Json::array({goo})},
                        {"_blendShapeIndex", 0},
                        {"_shrinkMeshCurve",
                         {{"keys", Json::array({Json::array({0, 0, 1, 1}), Json::array({1, 1, 1, 1})})}}}},
                       {{"type", "BoxCollider"}, {"size", Vec(0.6, 0.6, 0.2)}, {"isTrigger", true}}})},
                 {"children",
                  Json::array(
                      {{{"id", gooObject},
                        {"name", "Goo"},
                        {"scale", Vec(0.55, 0.55, 0.14)},
                        {"components",
                         Json::array({{{"type", "MeshFilter"}, {"mesh", "sphere"}},
                                      {{"type", "SkinnedMeshRenderer"},
                                       {"id", goo},
                                       {"material", kGooMaterial},
                                       {"blendShapes", Json::array({{{"name", "Shrink"},
                                                                     {"scale", Vec(0.05, 0.05, 0.3)},
                                                                     {"offset", Vec(0, 0, 0)}}})}}})}}})}});
        }
        // Centred 1.1 up and 2.2 high, so it reaches from the floor to 2.2 over the full width,
        // 0.03 nearer the wall than the blobs' centres.
        blobs.push_back(
            {{"id", sheet},
             {"name", "GooSheet"},
             {"position", Vec(At(d, 0, out - 0.03, 1.1))},
             {"rotation", Yaw(d)},
             {"scale", Vec(d.width, 2.2, 0.03)},
             {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "cube"}},
                                         {{"type", "MeshRenderer"}, {"material", kGooMaterial}}})}});
        // The tutorial's door step marks the front door.
        if (lock.cinematic)
            blobs.push_back(TutorialMarker("TutorialDoorMarker", At(d, 0, out + 0.3, 2.45),
                                           {{"type", "UI_Tutorial_Door"}}));
        return {{"id", next_++},
                {"name", std::string(lock.connection) + "_SlimeLock"},
                {"components", Json::array({{{"type", "DoorLock_Vacuumables"},
                                             {"_door", door},
                                             {"_vacuumables", refs},
                                             {"_slimeDoors", Json::array({sheet})},
                                             {"_cinematicDoor", lock.cinematic}}})},
                {"children", blobs}};
    }

    // Puddles on the floors and decorations on the walls, kept clear of the doorways.
    Json LooseSlime() {
        Json children = Json::array();
        int puddles = 0, decorations = 0;
        for (auto& r : plan_.rooms) {
            if (r.id == "1_Foyer" || r.id == "0_Lab") continue;
            const double w = r.rect.x.size(), dz = r.rect.z.size();
            if (!Listed(kNoPuddle, r.id)) {
                // Shares of the room's size, so the first choice lies inside a room of any size:
                // in one 6 by 4 it is 1.8 and 2.8 from the low corner.
                Vec3 p{r.rect.x.lo + 0.3 * w, r.bottom, r.rect.z.lo + 0.7 * dz};
                children.push_back(Puddle(r.id + "_Puddle", ClearOfDoorways(r, p)));
                ++puddles;
            }
            const int count = Listed(kTwoDecorations, r.id) ? 2 : 1;
            for (int k = 0; k < count; ++k) {
                // North wall, then east wall, at chest height.
                Vec3 p =
                    k == 0
                        ? Vec3{r.rect.x.lo + 0.6 * w, r.bottom + 1.3, r.rect.z.hi - plan_.wall / 2 - 0.03}
                        : Vec3{r.rect.x.hi - plan_.wall / 2 - 0.03, r.bottom + 1.1, r.rect.z.lo + 0.4 * dz};
                children.push_back(
                    Decoration(r.id + "_Decoration" + std::to_string(k), ClearOfDoorways(r, p), k == 1));
                ++decorations;
            }
        }
        // A changed room list, or a room renamed in the plan but not in the tables, ends up here;
        // the locks are already in the document by then.
        if (puddles != 20 || decorations != 30)
            throw PlanError("/module objects", "expected 20 puddles and 30 decorations, made " +
                                                   std::to_string(puddles) + " and " +
                                                   std::to_string(decorations));
        return {{"id", next_++}, {"name", "LooseSlime"}, {"children", children}};
    }

    // Steps 1.5 along x while a doorway of the room is nearer than 1.2 on the ground plan; z and
    // height never change. In a room x 0..6, a spot at 1.8 level with a doorway at 2 moves to 3.3
    // and is clear. After four steps the last spot is taken untested.
    Vec3 ClearOfDoorways(const Room& r, Vec3 p) const {
        for (int tries = 0; tries < 4; ++tries) {
            bool clear = true;
            for (auto& c : plan_.connections) {
                if (c.rooms[0] != r.id && c.rooms[1] != r.id) continue;
                if (std::hypot(c.at[0] - p[0], c.at[2] - p[2]) < 1.2) clear = false;
            }
            if (clear) return p;
            // The clamp needs a room at least 0.8 wide along x, or its lower bound would exceed
            // the upper.
            p[0] = std::clamp(p[0] + 1.5, r.rect.x.lo + 0.4, r.rect.x.hi - 0.4);
        }
        return p;
    }

    Json Puddle(const std::string& name, const Vec3& at) {
        return {{"id", next_++},
                {"template", "templates/module_objects/Puddle.json"},
                {"name", name},
                {"position", Vec(at[0], at[1] + 0.02, at[2])}};
    }

    // The vacuumable starts under its splat and moves itself beside it when it first runs.
    Json Decoration(const std::string& name, const Vec3& at, bool eastWall) {
        return {{"id", next_++},
                {"template", "templates/module_objects/SlimeDecoration.json"},
                {"name", name},
                {"position", Vec(at)},
                {"rotation", Vec(0, eastWall ? 90 : 0, 0)}};
    }

    // N comes from the array itself, so the room lists can change length without a count to keep
    // up.
    template <size_t N>
    static bool Listed(const char* const (&list)[N], const std::string& id) {
        for (auto* s : list)
            if (id == s) return true;
        return false;
    }

    // The door component of a connection among `group`'s objects, or null while there is none.
    static Json FindDoor(const Json& group, const std::string& connection) {
        // Walks the group depth first and stops at the first object that has a match. The object's
        // name must contain the connection's id, and the component's type must start with
        // Interactable_, contain Door and carry an id. Within one object the last such component
        // wins.
        Json found = nullptr;
        std::function<void(const Json&)> walk = [&](const Json& o) {
            if (!found.is_null()) return;
            if (o.value("name", "").find(connection) != std::string::npos && o.contains("components"))
                for (auto& c : o["components"])
                    if (c.value("type", "").find("Interactable_") == 0 &&
                        c.value("type", "").find("Door") != std::string::npos && c.contains("id"))
                        found = c["id"];
            if (o.contains("children"))
                for (auto& ch : o["children"])
                    walk(ch);
        };
        walk(group);
        return found;
    }

    // Finds the first child of that name or appends an empty one, so groups already in the
    // document are reused, not doubled.
    Json& Child(Json& parent, const std::string& name) {
        if (!parent.contains("children")) parent["children"] = Json::array();
        for (auto& c : parent["children"])
            if (c.value("name", "") == name) return c;
        parent["children"].push_back({{"id", next_++}, {"name", name}, {"children", Json::array()}});
        return parent["children"].back();
    }

    const Plan& plan_;
    Json& doc_;
    // Next free id, counted up for objects and components alike; nothing else may add ids to the
    // document while the builder runs.
    int64_t next_;
};

}  // namespace

// Changes the document in place. A second call on the same document would append the locks and
// slime again, as only the groups are looked up before adding.
void AddModuleObjects(const Plan& plan, Json& houseDocument) {
    Builder(plan, houseDocument).Run();
}

}  // namespace house
