/*
 * Turns a description of furniture kinds and room contents into template files, one per kind, and
 * into placed instances inside the generated house document. Both halves read a kind through
 * ReadKind, so the size used to find a place is the size that is built. A template is a root with
 * a solid body, a moving part and a hiding or searching component; instances refer to it by path
 * and change it only through overrides. Placement goes room by room, testing spots along the walls
 * against obstacles and earlier pieces. Hiding spots are linked after that, and then the finished
 * group is attached to the house.
 */
#include "furniture.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "emit.h"
#include "read.h"

namespace house {

namespace {

constexpr const char* kOutline = "materials/Outline.json";
constexpr const char* kSearchSound = "event:/SFX/World/Search/Open";
constexpr const char* kPopOutSound = "event:/SFX/World/Search/PopOut";
constexpr const char* kCoinSound = "event:/SFX/World/Search/Coins";
constexpr const char* kHideSound = "event:/SFX/World/Search/Open";
constexpr const char* kCoins = "templates/house/SearchCoins.json";
constexpr const char* kTutorialContent = "templates/multitool/pickups/Pickup_SlimeVac.json";
constexpr const char* kTutorialMarkMaterial = "materials/decorations/tutorial_mark.json";
constexpr const char* kGrate = "materials/furniture/grate.json";

// Ids inside a furniture template.
enum : int64_t {
    // These numbers need to be unique only within one template. Components name each other by
    // them, and instance overrides target kInteractable, so both the hiding and the searching
    // component must carry that id.
    kRoot = 1,
    kInteractable = 2,
    kHighlight = 3,
    kBody = 10,
    kOutlineObject = 11,
    kPart = 20,
    kPartAnimation = 21,
    kSpawnTarget = 30,
    kHidePos = 31,
    kExitPos = 32,
};

// Measurements in metres as seen from the front: w runs along x, h along y and d along z, with the
// front facing +z. The elevation lifts the underside above the template's origin, which stays at
// floor level.
struct Kind {
    std::string shape;  // door, drawer, lid or under
    double w, h, d, elevation;
    std::string material;
};

// Throws PlanError with the path of the bad field, so code that receives a Kind can rely on a
// known shape and positive sizes.
Kind ReadKind(const Json& j, const std::string& path) {
    Kind k;
    k.shape = String(j, "shape", path);
    if (k.shape != "door" && k.shape != "drawer" && k.shape != "lid" && k.shape != "under")
        throw PlanError(path + "/shape", "expected door, drawer, lid or under");
    const Json& size = Field(j, "size", path);
    // The tests run left to right and stop at the first failure, so the numbers are read only once
    // the array is known to hold three of them.
    if (!size.is_array() || size.size() != 3 || !size[0].is_number() || !size[1].is_number() ||
        !size[2].is_number() || size[0].get<double>() <= 0 || size[1].get<double>() <= 0 ||
        size[2].get<double>() <= 0)
        throw PlanError(path + "/size", "expected three positive numbers");
    k.w = size[0].get<double>();
    k.h = size[1].get<double>();
    k.d = size[2].get<double>();
    k.elevation = j.contains("elevation") ? Number(j, "elevation", path) : 0.0;
    k.material = String(j, "material", path);
    return k;
}

// Position and scale are relative to the parent, and the position is the centre of the cube. An id
// of 0 means that nothing refers to the object, and the field is then left out.
Json Cube(int64_t id, const char* name, const Vec3& at, const Vec3& scale, const std::string& material) {
    Json o = {{"name", name},
              {"position", Vec(at)},
              {"scale", Vec(scale)},
              {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "cube"}},
                                          {{"type", "MeshRenderer"}, {"material", material}}})}};
    if (id) o["id"] = id;
    return o;
}

// The part that moves when the piece is searched or hidden in, with its animation.
Json Part(const Kind& k) {
    // The animation carries its own id because the searchable component names it directly, while
    // the hiding triggers name the part object instead.
    Json anim = {{"type", "SimplerAnimation"}, {"id", kPartAnimation}, {"_space", 1}, {"_motionType", 0}};
    Json part = {{"id", kPart}, {"name", "Part"}};
    const double y0 = k.elevation;
    if (k.shape == "door") {
        // Hinged on its left edge; the free edge swings out of the front.
        part["position"] = Vec(-k.w / 2, y0, k.d / 2 + 0.015);
        anim["_animateRotation"] = true;
        anim["_endingRotation"] = Vec(0, -100, 0);
        anim["_animationLength"] = 0.4;
        // The part's origin is the hinge, so the children are shifted by half the width to turn
        // about the edge instead of the middle. With w = 1 the door spans x from 0.01 to 0.99, a 1
        // cm gap on each side.
        part["children"] =
            Json::array({Cube(0, "Door", {k.w / 2, k.h / 2, 0}, {k.w - 0.02, k.h - 0.02, 0.03}, k.material),
                         Cube(0, "Knob", {k.w - 0.09, k.h / 2, 0.03}, {0.03, 0.1, 0.03},
                              "materials/house/door_knob.json")});
    } else if (k.shape == "drawer") {
        // The top drawer slides out.
        const double front = std::min(0.25, k.h * 0.3);
        // Leaves 4 cm between the drawer front and the top of the piece. With h = 1 the front is
        // 0.25 high and centred at 0.835, so its upper edge is at 0.96.
        part["position"] = Vec(0, y0 + k.h - front / 2 - 0.04, k.d / 2 + 0.015);
        anim["_animatePosition"] = true;
        // The slide is never longer than the tray, which reaches 0.7 of the depth behind the
        // front. A piece 0.4 deep opens by 0.28, one 0.6 deep by the capped 0.35.
        anim["_endingPosition"] = Vec(0, 0, std::min(0.35, k.d * 0.7));
        anim["_animationLength"] = 0.3;
        part["children"] = Json::array(
            {Cube(0, "Front", {0, 0, 0}, {k.w - 0.06, front, 0.03}, k.material),
             Cube(0, "Handle", {0, 0, 0.03}, {0.16, 0.03, 0.03}, "materials/house/door_knob.json"),
             Cube(0, "Tray", {0, -0.02, -k.d * 0.35}, {k.w - 0.1, front * 0.7, k.d * 0.7}, k.material)});
    } else if (k.shape == "lid") {
        // Hinged along the back of the top.
        part["position"] = Vec(0, y0 + k.h, -k.d / 2);
        anim["_animateRotation"] = true;
        anim["_endingRotation"] = Vec(-95, 0, 0);
        anim["_animationLength"] = 0.4;
        // The part's origin is the back edge, so the lid is moved forward by half the depth to
        // cover the top. The extra 0.02 gives an overhang of 1 cm on each side.
        part["children"] =
            Json::array({Cube(0, "Lid", {0, 0.02, k.d / 2}, {k.w + 0.02, 0.04, k.d + 0.02}, k.material)});
    } else {
        // A bed: the blanket lifts a little as the player slides under.
        part["position"] = Vec(0, y0 + k.h, 0);
        anim["_animatePosition"] = true;
        anim["_endingPosition"] = Vec(0, 0.06, 0);
        anim["_animationLength"] = 0.3;
        // Shorter than the bed and shifted towards the foot, which leaves the head end bare. With
        // d = 2 the blanket runs from z = -0.55 to 0.95 on a body from -1 to 1.
        part["children"] = Json::array({Cube(0, "Blanket", {0, 0.02, 0.2}, {k.w + 0.04, 0.04, k.d - 0.5},
                                             "materials/furniture/fabric.json")});
    }
    part["components"] = Json::array({anim});
    return part;
}

// The body that blocks the player and the navigation mesh, with its outline (off until looked at).
Json Body(const Kind& k) {
    const double y0 = k.elevation;
    Json children = Json::array();
    if (k.shape == "under") {
        // A frame on legs, open below; the obstacle is the whole bed.
        children.push_back(
            Cube(0, "Mattress", {0, -0.05, 0}, {1, 0.35, 1}, "materials/furniture/mattress.json"));
        // Children of the body are measured in fractions of its size, because the body itself is
        // scaled to w, h and d. On a bed 0.5 high, the 1.6 here makes a headboard of 0.8 m.
        children.push_back(Cube(0, "Headboard", {0, 0.2, -0.48}, {1, 1.6, 0.04}, k.material));
    }
    // A copy of the body's cube, 4 percent larger so that it shows around the edges. It starts
    // inactive, and the root's components find it by id.
    children.push_back({{"id", kOutlineObject},
                        {"name", "Outline"},
                        {"active", false},
                        {"scale", Vec(1.04, 1.04, 1.04)},
                        {"components", Json::array({{{"type", "MeshFilter"}, {"mesh", "cube"}},
                                                    {{"type", "MeshRenderer"}, {"material", kOutline}}})}});
    // The cube is centred on its position, hence the half height: a piece 0.8 high with elevation
    // 0.2 has its centre at 0.6 and its underside at 0.2. The collider is a unit cube because the
    // scale already gives it the full size.
    Json body = {{"id", kBody},
                 {"name", "Body"},
                 {"layer", "NavOnly"},
                 {"position", Vec(0, y0 + k.h / 2, 0)},
                 {"scale", Vec(k.w, k.h, k.d)},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}}})},
                 {"children", children}};
    // A bed keeps only the collider here, since a solid cube would fill the open space below; its
    // mattress and headboard are drawn by the children.
    if (k.shape != "under") {
        body["components"].push_back({{"type", "MeshFilter"}, {"mesh", "cube"}});
        body["components"].push_back({{"type", "MeshRenderer"}, {"material", k.material}});
    }
    return body;
}

// Builds one trigger that plays the moving part forwards to open or in reverse to close. The delay
// is written only when it is above zero.
Json PlayPart(bool reverse, double delay) {
    Json t = {{"gameEventData", "assets/game_events/play_simpler_animation.json"},
              {"objects", Json::array({{{"id", "AnimationObject"}, {"value", kPart}}})},
              {"bools", Json::array({{{"id", "PlayInReverse"}, {"value", reverse}}})}};
    if (delay > 0) t["delay"] = delay;
    return t;
}

// The sound is located at the template's root, so it comes from wherever the instance stands.
Json Sound(const char* event) {
    return {{"gameEventData", "assets/game_events/fmod_sound_3d.json"},
            {"objects", Json::array({{{"id", "Location"}, {"value", kRoot}}})},
            {"fmodEvents", Json::array({{{"id", "Event"}, {"value", event}}})}};
}

}  // namespace

// The optional "hiding" flag picks one of two behaviours, and each brings its own helper
// positions. The component gets the same id in both cases, so an override need not know which one
// it meets.
Json BuildFurnitureTemplate(const Json& j, const std::string& name, const std::string& path) {
    const Kind k = ReadKind(j, path);
    const bool hiding = j.value("hiding", false);
    Json children = Json::array({Body(k), Part(k)});
    Json behaviour;
    if (hiding) {
        // The player hides inside (under a bed: on the floor beneath it) and leaves to the front.
        const double hideY = k.shape == "under" ? 0.0 : k.elevation;
        children.push_back({{"id", kHidePos},
                            {"name", "HidePos"},
                            {"position", Vec(0, hideY, k.shape == "under" ? 0.2 : 0.0)},
                            {"rotation", Vec(0, 0, 0)}});
        // The player comes out 0.75 m in front of the piece, inside the 1.2 m band that Find
        // reserves before a hiding spot. A larger offset here needs a larger band there.
        children.push_back({{"id", kExitPos},
                            {"name", "ExitPos"},
                            {"position", Vec(0, 0, k.d / 2 + 0.75)},
                            {"rotation", Vec(0, 0, 0)}});
        // In: open and close behind; out: the same, as the exit triggers only play the furniture.
        Json playIn = Json::array({PlayPart(false, 0), Sound(kHideSound), PlayPart(true, 1.2)});
        // The closing delays of 1.2 and 1.0 are longer than the slowest opening, 0.4, so the part
        // is fully open before it turns back. The connections start empty because they differ by
        // instance; Link supplies them as overrides.
        behaviour = {{"type", "Interactable_HidingSpot"},
                     {"id", kInteractable},
                     {"_gameEventTriggers", playIn},
                     {"_exitGameEventTriggers",
                      Json::array({PlayPart(false, 0), Sound(kHideSound), PlayPart(true, 1.0)})},
                     {"_hidePos", kHidePos},
                     {"_exitPos", kExitPos},
                     {"_connections", Json::array()}};
    } else {
        // Found items land 0.6 m before the front, within the 0.8 m band that Find reserves for
        // searchable pieces.
        children.push_back(
            {{"id", kSpawnTarget}, {"name", "SpawnTarget"}, {"position", Vec(0, 0.5, k.d / 2 + 0.6)}});
        behaviour = {{"type", "Interactable_Searchable"},
                     {"id", kInteractable},
                     {"_searchSoundEffect", kSearchSound},
                     {"_spawnSoundEffect", kPopOutSound},
                     {"_coinSoundEffect", kCoinSound},
                     {"_animationOnSearch", kPartAnimation},
                     {"_spawnTargetPosition", kSpawnTarget},
                     {"_coinsPrefab", kCoins},
                     {"_outlineMaterial", kOutline},
                     {"_outlineObjects", Json::array({kOutlineObject})},
                     {"_highlight", kHighlight}};
    }
    // The trigger box is 6 cm larger than the body in each direction and moved 2 cm forward, so it
    // stands out 5 cm at the front and only 1 cm at the back, where the wall is.
    Json root = {{"id", kRoot},
                 {"name", name},
                 {"layer", "Interactable"},
                 {"components", Json::array({{{"type", "BoxCollider"},
                                              {"center", Vec(0, k.elevation + k.h / 2, 0.02)},
                                              {"size", Vec(k.w + 0.06, k.h + 0.06, k.d + 0.06)},
                                              {"isTrigger", true}},
                                             behaviour,
                                             {{"type", "Highlight_Outline"},
                                              {"id", kHighlight},
                                              {"_outlineObjects", Json::array({kOutlineObject})},
                                              {"_outlineMaterial", kOutline}}})},
                 {"children", children}};
    return {{"objects", Json::array({root})}};
}

namespace {

// The kinds a hiding spot is built from, marked so their templates carry the spot.
std::map<std::string, bool> HidingKinds(const Json& description) {
    // Used as a set of names. There is one template per kind, so a single hiding piece makes the
    // template a hiding one for every piece of that kind.
    std::map<std::string, bool> hiding;
    for (auto& [room, pieces] : Field(description, "rooms", "").items())
        for (auto& p : pieces)
            if (p.is_object() && p.contains("hiding")) hiding[p.value("kind", "")] = true;
    return hiding;
}

}  // namespace

// A file that cannot be written is reported and makes the result false, but the remaining kinds
// are still attempted. A malformed kind throws PlanError instead and stops the loop, with the
// earlier files already written.
bool WriteFurnitureTemplates(const Json& description, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    const auto hiding = HidingKinds(description);
    bool ok = true;
    for (auto& [name, kind] : Field(description, "kinds", "").items()) {
        Json j = kind;
        // The flag goes into a copy, so the caller's description stays unchanged.
        if (hiding.count(name)) j["hiding"] = true;
        const Json doc = BuildFurnitureTemplate(j, name, "/kinds/" + name);
        std::ofstream out(dir / (name + ".json"));
        out << doc.dump(1) << "\n";
        // A failed open also leaves the stream in a failed state, so this one test covers both
        // opening and writing.
        if (!out) {
            std::cerr << (dir / (name + ".json")).string() << ": cannot write\n";
            ok = false;
        }
    }
    return ok;
}

namespace {

// A rectangle on the floor plan, with x0 <= x1 and z0 <= z1 expected by both methods.
struct Box2 {
    double x0, z0, x1, z1;
    // The comparisons are strict, so boxes that only share an edge do not overlap and pieces may
    // stand side by side.
    bool Overlaps(const Box2& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
    // Zero for a point inside, otherwise the straight distance to the nearest edge or corner. From
    // a box spanning 0 to 1 both ways, the point (4, 5) is 3 and 4 away along the axes, so 5.
    double Distance(double x, double z) const {
        const double dx = std::max({x0 - x, 0.0, x - x1}), dz = std::max({z0 - z, 0.0, z - z1});
        return std::hypot(dx, dz);
    }
};

struct Circle {
    double x, z, r;
};

// The centre and yaw go into the instance; the two boxes serve only to test later pieces and to
// find the spot in front.
struct Placed {
    double x, z, yaw;
    Box2 body, front;
};

// A piece against a wall: its footprint and the clear band in front of it.
Placed At(double x, double z, double yaw, const Kind& k, double clear) {
    const double hw = k.w / 2, hd = k.d / 2;
    // Reduces the angle to the nearest quarter turn, from 0 to 3. The mask also handles negative
    // and full turns: 270 and -90 both give 3, and 360 gives 0. The yaw itself is stored as given.
    const int quarter = static_cast<int>(std::lround(yaw / 90.0)) & 3;
    Placed p{x, z, yaw, {}, {}};
    switch (quarter) {
        case 0:
            p.body = {x - hw, z - hd, x + hw, z + hd};
            p.front = {x - hw, z + hd, x + hw, z + hd + clear};
            break;
        case 2:
            p.body = {x - hw, z - hd, x + hw, z + hd};
            p.front = {x - hw, z - hd - clear, x + hw, z - hd};
            break;
        // At a quarter turn the piece faces along x, so width and depth change places in the
        // footprint.
        case 1:
            p.body = {x - hd, z - hw, x + hd, z + hw};
            p.front = {x + hd, z - hw, x + hd + clear, z + hw};
            break;
        default:
            p.body = {x - hd, z - hw, x + hd, z + hw};
            p.front = {x - hd - clear, z - hw, x - hd, z + hw};
            break;
    }
    return p;
}

// World positions of every object under `j` that carries components (lock objects, messages,
// wire boxes, loose slime), for the pieces to keep clear of.
void Collect(const Json& j, Vec3 origin, std::vector<Vec3>& out) {
    // Positions are summed on the way down; rotation and scale play no part. The origin is passed
    // by value, so one child's offset does not reach its siblings.
    if (j.contains("position")) {
        const Json& p = j["position"];
        origin = {origin[0] + p[0].get<double>(), origin[1] + p[1].get<double>(),
                  origin[2] + p[2].get<double>()};
    }
    if (j.contains("components") && !j["components"].empty()) out.push_back(origin);
    // An instance of a template may carry no components of its own, yet it still puts something at
    // this spot.
    if (j.contains("template")) out.push_back(origin);
    if (j.contains("children"))
        for (auto& c : j["children"])
            Collect(c, origin, out);
}

// Looks only at direct children and returns the first match, or null. The pointer leads into the
// parent's array, so it must not be used after that array grows.
Json* Named(Json& parent, const std::string& name) {
    if (!parent.contains("children")) return nullptr;
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

// The `Room` component of the room with this id.
Json* RoomComponent(Json& j, const std::string& id) {
    if (j.is_object()) {
        if (j.contains("components"))
            for (auto& c : j["components"])
                if (c.value("type", "") == "Room" && c.value("_id", "") == id) return &c;
        if (j.contains("children"))
            for (auto& ch : j["children"])
                if (Json* found = RoomComponent(ch, id)) return found;
    }
    return nullptr;
}

// Works on one document for a single Run. It holds the plan, description and document by
// reference, so all three must outlive it.
class Furnisher {
  public:
    Furnisher(const Plan& plan, const Json& description, std::string templateDir, Json& doc)
        : plan_(plan), desc_(description), templateDir_(std::move(templateDir)), doc_(doc) {
        // New ids start above the largest one in the whole document, so they cannot clash with an
        // existing object or component.
        next_ = MaxId(doc_) + 1;
    }

    // Fills the furniture group outside the document, room by room in the plan's order, and
    // attaches it at the end. Ids are handed out along the way, so changing the order of the steps
    // changes the ids in the output.
    void Run() {
        Json& house = doc_["objects"][0];
        Json* fixed = Named(house, "Fixed");
        if (!fixed) throw PlanError("/furniture", "the house has no Fixed group");
        // Gathered before any furniture exists, so these are the house's own objects only. Fixed
        // must be present, while Layouts may be missing.
        for (const char* group : {"Fixed", "Layouts"})
            if (Json* g = Named(house, group)) Collect(*g, {0, 0, 0}, objects_);
        const auto hiding = HidingKinds(desc_);
        Json furniture = {{"id", next_++}, {"name", "Furniture"}, {"children", Json::array()}};
        std::map<std::string, int64_t> spots;
        const Json& rooms = Field(desc_, "rooms", "");
        for (auto& room : plan_.rooms) {
            if (!rooms.contains(room.id)) continue;
            const std::string path = "/rooms/" + room.id;
            Json group = {{"id", next_++}, {"name", room.id}, {"children", Json::array()}};
            Json searchables = Json::array();
            std::vector<Placed> placed;
            // Given positions first, then the larger pieces, so that the big ones find a wall.
            struct Piece {
                size_t index;
                std::string kind, hidingId;
                Kind k;
                const Json* j;
            };
            std::vector<Piece> pieces;
            const Json& list = rooms[room.id];
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& p = list[i];
                const std::string ppath = path + "/" + std::to_string(i);
                // An entry is either a bare kind name or an object with "kind" and optional
                // settings such as "at", "hiding" or "tutorial". The index is kept because sorting
                // is about to move the pieces.
                const std::string kind = p.is_string() ? p.get<std::string>() : String(p, "kind", ppath);
                const Json& kinds = Field(desc_, "kinds", "");
                if (!kinds.contains(kind)) throw PlanError(ppath, "unknown kind \"" + kind + "\"");
                pieces.push_back({i, kind, p.is_object() ? p.value("hiding", "") : "",
                                  ReadKind(kinds[kind], "/kinds/" + kind), &p});
            }
            // Size here means floor area: 1.2 by 0.6 goes before 0.5 by 0.5. The sort is stable,
            // so pieces of equal area keep the description's order and the layout comes out the
            // same on each run.
            std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
                const bool ga = a.j->is_object() && a.j->contains("at"),
                           gb = b.j->is_object() && b.j->contains("at");
                if (ga != gb) return ga;
                return a.k.w * a.k.d > b.k.w * b.k.d;
            });
            std::vector<std::pair<size_t, Json>> made;
            Json marks = Json::array();
            for (auto& piece : pieces) {
                const std::string ppath = path + "/" + std::to_string(piece.index);
                const double clear = piece.hidingId.empty() ? 0.8 : 1.2;
                std::optional<Placed> at;
                // A given position is taken as it stands, without testing walls, obstacles or
                // other pieces. It still joins the placed list, so pieces placed by Find keep
                // clear of it.
                if (piece.j->is_object() && piece.j->contains("at")) {
                    const Json& xz = (*piece.j)["at"];
                    at = At(xz[0].get<double>(), xz[1].get<double>(), Number(*piece.j, "yaw", ppath), piece.k,
                            clear);
                } else {
                    at = Find(room, piece.k, clear, placed);
                }
                if (!at)
                    throw PlanError(ppath, "no room along the walls of " + room.id + " for a " + piece.kind);
                placed.push_back(*at);
                const int64_t id = next_++;
                // Link later finds hiding spots by this name, so it has to stay equal to the
                // hiding id. The height is the room's floor; the template already contains the
                // elevation.
                Json inst = {{"id", id},
                             {"template", templateDir_ + "/" + piece.kind + ".json"},
                             {"name", piece.hidingId.empty() ? piece.kind + "_" + std::to_string(piece.index)
                                                             : piece.hidingId},
                             {"position", Vec(at->x, room.bottom, at->z)},
                             {"rotation", Vec(0, at->yaw, 0)}};
                if (piece.j->is_object() && piece.j->value("tutorial", false)) {
                    // The search step's mark floats over the piece; it knows the piece by its root.
                    marks.push_back(TutorialMarker(
                        "TutorialMarker", {at->x, room.bottom + piece.k.elevation + piece.k.h + 0.45, at->z},
                        {{"type", "UI_Tutorial_Searchable"}, {"_searchable", id}}));
                    // Only this instance is changed: the fields are laid over the component with
                    // the kInteractable id, and other pieces of the kind keep the template's
                    // values.
                    inst["overrides"] = Json::array({{{"target", kInteractable},
                                                      {"fields",
                                                       {{"_defaultSpawnPrefab", kTutorialContent},
                                                        {"_oneTimeSearch", true},
                                                        {"_canSpawnMonster", false},
                                                        {"_canSpawnNonModuleObjects", false}}}}});
                }
                // The spots map spans all rooms, so a hiding id has to be unique in the whole
                // house, which lets links cross from room to room.
                if (!piece.hidingId.empty()) {
                    if (!spots.emplace(piece.hidingId, id).second)
                        throw PlanError(ppath, "hiding spot " + piece.hidingId + " is used twice");
                } else {
                    searchables.push_back({piece.index, id});
                }
                made.emplace_back(piece.index, inst);
            }
            // The room lists its pieces in the description's order.
            std::sort(made.begin(), made.end(), [](auto& a, auto& b) { return a.first < b.first; });
            // The searchables were collected in placing order. If piece 1 was larger than piece 0
            // they arrive as 1, 0 and are listed as 0, 1. Indexes are unique within a room, so the
            // ids never decide the order.
            std::vector<std::pair<size_t, int64_t>> order;
            for (auto& s : searchables)
                order.emplace_back(s[0].get<size_t>(), s[1].get<int64_t>());
            std::sort(order.begin(), order.end());
            Json refs = Json::array();
            for (auto& [i, id] : order)
                refs.push_back(id);
            for (auto& [i, inst] : made)
                group["children"].push_back(inst);
            for (auto& m : marks)
                group["children"].push_back(m);
            // Searches the house itself, as the new group is not attached yet. The pointer is used
            // at once, before anything is added to the document.
            Json* rc = RoomComponent(doc_["objects"][0], room.id);
            if (!rc) throw PlanError(path, "no such room in the house");
            (*rc)["_searchables"] = refs;
            if (room.id != "1_Foyer" && room.id != "0_Lab" && !placed.empty()) {
                // A guide: in front of the room's largest piece.
                const Placed* big = &placed.front();
                for (auto& p : placed)
                    if ((p.body.x1 - p.body.x0) * (p.body.z1 - p.body.z0) >
                        (big->body.x1 - big->body.x0) * (big->body.z1 - big->body.z0))
                        big = &p;
                // The middle of the clear band, so the point lies 0.4 m before a searchable piece
                // and 0.6 m before a hiding spot. On equal areas the piece placed first is kept.
                const double cx = (big->front.x0 + big->front.x1) / 2,
                             cz = (big->front.z0 + big->front.z1) / 2;
                const int64_t inv = next_++;
                group["children"].push_back(
                    {{"id", inv}, {"name", "InvestigationPosition"}, {"position", Vec(cx, room.bottom, cz)}});
                (*rc)["_investigationPositions"] = Json::array({inv});
            }
            furniture["children"].push_back(group);
        }
        // Links need the ids of every room, so this waits until the loop is done. It must also
        // come before the group is attached, because the document receives a copy and later edits
        // to the group would not reach it.
        Link(furniture, spots);
        fixed->at("children").push_back(furniture);
        fixed->at("children").push_back(VentCovers());
    }

  private:
    // The first place along the walls, scanned in 0.1 m steps, that keeps clear of the doorways,
    // stairs, points and objects, and farthest from the pieces already placed.
    std::optional<Placed> Find(const Room& room, const Kind& k, double clear,
                               const std::vector<Placed>& placed) const {
        // The room's edges run through the middle of the walls, so half the thickness is taken
        // off, plus a 2 cm gap. With walls of 0.2 the usable area starts 0.12 inside the edge.
        const double inset = plan_.wall / 2 + 0.02;
        const Box2 inner{room.rect.x.lo + inset, room.rect.z.lo + inset, room.rect.x.hi - inset,
                         room.rect.z.hi - inset};
        const auto circles = Obstacles(room);
        const auto stairs = Stairs(room);
        std::optional<Placed> best;
        double bestScore = -1;
        auto consider = [&](double x, double z, double yaw) {
            Placed p = At(x, z, yaw, k, clear);
            // The smallest box around the piece and its clear band. Both have to fit in the room
            // and stay off the stairs.
            const Box2 all{std::min(p.body.x0, p.front.x0), std::min(p.body.z0, p.front.z0),
                           std::max(p.body.x1, p.front.x1), std::max(p.body.z1, p.front.z1)};
            if (all.x0 < inner.x0 - 1e-6 || all.z0 < inner.z0 - 1e-6 || all.x1 > inner.x1 + 1e-6 ||
                all.z1 > inner.z1 + 1e-6)
                return;
            // Only the body is held against the circles, so a doorway or an object may lie in the
            // clear band.
            for (auto& c : circles)
                if (p.body.Distance(c.x, c.z) < c.r) return;
            for (auto& s : stairs)
                if (all.Overlaps(s)) return;
            // With nothing placed yet the score stays at the maximum, so the first spot that
            // passes wins. Later pieces score the distance to their nearest neighbour, measured
            // between centres.
            double score = std::numeric_limits<double>::max();
            for (auto& o : placed) {
                // Neither piece may stand in the other's clear band, but two bands may overlap, so
                // facing pieces can share the floor between them.
                if (p.body.Overlaps(o.body) || p.body.Overlaps(o.front) || p.front.Overlaps(o.body)) return;
                score = std::min(score, std::hypot(p.x - o.x, p.z - o.z));
            }
            // A later spot must be better by more than rounding error, so ties go to the one
            // scanned first and the result is repeatable.
            if (score > bestScore + 1e-9) {
                bestScore = score;
                best = p;
            }
        };
        const double step = 0.1;
        // The back is set against the wall and the piece slides along it by its width. If the wall
        // is shorter than the piece, the loop does not run at all. The tiny margin keeps the last
        // step from being lost to rounding.
        for (double x = inner.x0 + k.w / 2; x <= inner.x1 - k.w / 2 + 1e-9; x += step) {
            consider(x, inner.z0 + k.d / 2, 0);
            consider(x, inner.z1 - k.d / 2, 180);
        }
        // The same scan for the two walls along z, where the piece is turned and its width lies
        // along z.
        for (double z = inner.z0 + k.w / 2; z <= inner.z1 - k.w / 2 + 1e-9; z += step) {
            consider(inner.x0 + k.d / 2, z, 90);
            consider(inner.x1 - k.d / 2, z, 270);
        }
        return best;
    }

    // The half metre around the room takes in points standing in its walls and doorways. The
    // height limits separate storeys: with a floor at 0 and a top at 2.8, points between -0.5 and
    // 2.6 count.
    bool OnFloorOf(const Room& room, const Vec3& p) const {
        return p[1] > room.bottom - 0.5 && p[1] < room.top - 0.2 && p[0] >= room.rect.x.lo - 0.5 &&
               p[0] <= room.rect.x.hi + 0.5 && p[2] >= room.rect.z.lo - 0.5 && p[2] <= room.rect.z.hi + 0.5;
    }

    // Each circle holds the least distance from its centre to the edge of a body, so the piece's
    // own size need not be added to the radius.
    std::vector<Circle> Obstacles(const Room& room) const {
        std::vector<Circle> out;
        for (auto& c : plan_.connections) {
            if (c.rooms[0] != room.id && c.rooms[1] != room.id) continue;
            double width = 1.0;
            for (auto& o : plan_.openings)
                if (o.id == c.id) width = o.width;
            // Half the doorway plus 0.65 m to walk through. A connection without an opening of the
            // same id counts as 1.0 wide, which gives a radius of 1.15.
            out.push_back({c.at[0], c.at[2], width / 2 + 0.65});
        }
        for (auto& v : room.vents)
            out.push_back({v.at[0], v.at[2], 0.6});
        // Patrol points of all rooms are tried, since a route may pass through a room other than
        // the one that lists it; OnFloorOf picks those that matter here.
        for (auto& r : plan_.rooms)
            for (auto& p : r.patrol)
                if (OnFloorOf(room, p)) out.push_back({p[0], p[2], 0.55});
        for (auto& p : objects_)
            if (OnFloorOf(room, p)) out.push_back({p[0], p[2], 0.45});
        // The player's poses in the foyer and hall, the cinematics' stands in the anteroom.
        for (const Vec3& p : std::initializer_list<Vec3>{{0, 0, -5.4},
                                                         {0, 0, -3.9},
                                                         {0, 0, -3.5},
                                                         {0, 0, -2.8},
                                                         {0.5, 0, 1.2},
                                                         {10.6, -3.2, 13.5},
                                                         {10.9, -3.2, 11.6}})
            if (OnFloorOf(room, p)) out.push_back({p[0], p[2], 0.9});
        return out;
    }

    // Each flight's footprint, with room to step on and off at both ends, on both its floors.
    std::vector<Box2> Stairs(const Room& room) const {
        std::vector<Box2> out;
        for (auto& s : plan_.stairs) {
            const double lo = std::min(s.fy, s.ty), hi = std::max(s.fy, s.ty);
            // A flight counts for a room whose floor lies between its two ends, with half a metre
            // to spare, whichever end is the higher.
            if (room.bottom < lo - 0.5 || room.bottom > hi + 0.5) continue;
            const double half = s.width / 2 + 0.15;
            // Equal x at both ends means that the flight runs along z, so x gets the half width
            // and z the 1.2 m landings. A flight 1 m wide from (2, 0) to (2, 4) blocks x from 1.35
            // to 2.65 and z from -1.2 to 5.2.
            out.push_back({std::min(s.fx, s.tx) - (s.fx == s.tx ? half : 1.2),
                           std::min(s.fz, s.tz) - (s.fz == s.tz ? half : 1.2),
                           std::max(s.fx, s.tx) + (s.fx == s.tx ? half : 1.2),
                           std::max(s.fz, s.tz) + (s.fz == s.tz ? half : 1.2)});
        }
        return out;
    }

    // The links of the description, both ways, as overrides on the two instances.
    void Link(Json& furniture, const std::map<std::string, int64_t>& spots) {
        std::map<std::string, Json> links;
        const Json& list = Field(desc_, "links", "");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string path = "/links/" + std::to_string(i);
            if (!list[i].is_array() || list[i].size() != 2 || !list[i][0].is_string() ||
                !list[i][1].is_string())
                throw PlanError(path, "expected two hiding spot ids");
            const std::string a = list[i][0], b = list[i][1];
            if (!spots.count(a)) throw PlanError(path + "/0", "unknown hiding spot " + a);
            if (!spots.count(b)) throw PlanError(path + "/1", "unknown hiding spot " + b);
            // The first push turns the empty entry into an array, and later ones add to it. With
            // the pairs a-b and a-c, a lists b and c, while b and c each list a.
            links[a].push_back(spots.at(b));
            links[b].push_back(spots.at(a));
        }
        for (auto& group : furniture["children"])
            for (auto& inst : group["children"])
                if (auto it = links.find(inst.value("name", "")); it != links.end())
                    inst["overrides"] = Json::array(
                        {{{"target", kInteractable}, {"fields", {{"_connections", it->second}}}}});
    }

    // A grate over each floor vent, a louvred cover on each wall vent.
    Json VentCovers() {
        Json covers = {{"id", next_++}, {"name", "VentCovers"}, {"children", Json::array()}};
        for (auto& room : plan_.rooms)
            for (auto& v : room.vents) {
                // A vent within 10 cm of the floor counts as a floor vent; higher ones are treated
                // as wall vents.
                const bool floor = v.at[1] < room.bottom + 0.1;
                Json cover;
                if (floor) {
                    // The grate is 2 cm thick and centred 12 mm up, so its underside is 2 mm above
                    // the floor and the two surfaces do not flicker against each other.
                    cover = Cube(next_++, v.id.c_str(), {v.at[0], room.bottom + 0.012, v.at[2]},
                                 {0.5, 0.02, 0.5}, kGrate);
                } else {
                    // On the nearest wall, facing into the room.
                    const double dx0 = v.at[0] - room.rect.x.lo, dx1 = room.rect.x.hi - v.at[0];
                    const double dz0 = v.at[2] - room.rect.z.lo, dz1 = room.rect.z.hi - v.at[2];
                    // The smallest of the four distances names the wall. The exact comparisons
                    // below work because m is a copy of one of them, and in a corner the first
                    // match wins, with x walls before z walls.
                    const double m = std::min({dx0, dx1, dz0, dz1});
                    // The cover is 2 cm thick, so a centre 1 cm off the wall's surface puts its
                    // back flush against it. With walls of 0.2 that is 0.11 from the room's edge.
                    const double face = plan_.wall / 2 + 0.01;
                    Vec3 at = v.at;
                    Vec3 scale{0.5, 0.3, 0.02};
                    if (m == dx0)
                        at[0] = room.rect.x.lo + face, scale = {0.02, 0.3, 0.5};
                    else if (m == dx1)
                        at[0] = room.rect.x.hi - face, scale = {0.02, 0.3, 0.5};
                    else if (m == dz0)
                        at[2] = room.rect.z.lo + face;
                    else
                        at[2] = room.rect.z.hi - face;
                    cover = Cube(next_++, v.id.c_str(), at, scale, kGrate);
                }
                // Replaces the plain vent id that Cube was given, so that the cover can be told
                // from the vent by name.
                cover["name"] = v.id + "_Cover";
                covers["children"].push_back(cover);
            }
        return covers;
    }

    const Plan& plan_;
    const Json& desc_;
    std::string templateDir_;
    Json& doc_;
    // The next free id; each use must increase it, or two objects would share one.
    int64_t next_;
    // Positions of the house's own objects, filled once at the start of Run and read by Obstacles
    // for each room.
    std::vector<Vec3> objects_;
};

}  // namespace

// The marker has no ids, so it can be added to any document without a clash. The behaviour passed
// in is its only component and decides what it responds to.
Json TutorialMarker(const std::string& name, const Vec3& at, const Json& behaviour) {
    Json diamond = Cube(0, "Diamond", {0, 0.12, 0}, {0.14, 0.14, 0.14}, kTutorialMarkMaterial);
    // Turned about two axes, the small cube stands on a corner and looks like a diamond above the
    // stem.
    diamond["rotation"] = Vec(45, 0, 45);
    return {
        {"name", name},
        {"position", Vec(at)},
        {"components", Json::array({behaviour})},
        {"children",
         Json::array({diamond, Cube(0, "Stem", {0, -0.06, 0}, {0.04, 0.14, 0.04}, kTutorialMarkMaterial)})}};
}

// Changes doc in place. Room components are updated while the rooms are processed and the
// furniture is attached last, so a PlanError partway leaves some rooms' lists set and no furniture
// group in the document.
void AddFurniture(const Plan& plan, const Json& description, const std::string& templateDir, Json& doc) {
    Furnisher(plan, description, templateDir, doc).Run();
}

}  // namespace house
