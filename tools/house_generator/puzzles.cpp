/*
 * Builds the scene objects of two lock puzzles as Json: a pair of atomic locks, one on each side
 * of a doorway, and the lab lock with its panel, ceiling doors, tube, blueprint and exterior.
 * Objects refer to each other by id, so ids are drawn from the caller's source before the
 * component that names them is written. AddAtomicLocks appends to the caller's array and uses the
 * stairs to find the ground in front of each lock; LabLock returns one group for the caller to
 * place.
 */
#include "puzzles.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "emit.h"
#include "read.h"

namespace house {

namespace {

constexpr const char* kPopupEvent = "assets/game_events/show_game_popup.json";
constexpr const char* kAtomicPopup = "templates/ui/popups/atomic/Popup_Atomic_{k}.json";
// Both the count of popup templates, numbered from 0, and the limit for a lock's number.
constexpr int kAtomicPopups = 10;
// Both the number of lamps and the highest count that gets a row of dots, so changing it also adds
// or drops _slimesNeededImg_ fields on the lock.
constexpr int kLamps = 7;

Json Part(int64_t id, const std::string& name, const Vec3& at, const Vec3& scale, Json components,
          bool active = true) {
    Json o = {
        {"id", id}, {"name", name}, {"position", Vec(at)}, {"scale", Vec(scale)}, {"components", components}};
    // The key is written only to switch an object off; active objects go without it.
    if (!active) o["active"] = false;
    return o;
}

Json Empty(int64_t id, const std::string& name, const Vec3& at, Json children = Json::array()) {
    return {{"id", id}, {"name", name}, {"position", Vec(at)}, {"children", std::move(children)}};
}

// The particles fade out and keep their hue: the end colour repeats the first three entries of
// color with alpha 0, so color needs at least three.
Json Burst(const Json& color, int count) {
    return Json::array({{{"type", "ParticleBurst"},
                         {"count", count},
                         {"lifetime", 1.2},
                         {"speed", 1.2},
                         {"size", 0.05},
                         {"gravity", -0.2},
                         {"startColor", color},
                         {"endColor", Json::array({color[0], color[1], color[2], 0.0})}}});
}

// The height of a stair's slope under (x, z), if the point lies on the stair.
std::optional<double> StairHeight(const std::vector<Stair>& stairs, double x, double z) {
    // Treats each stair as a strip in plan and returns the first one that contains the point.
    // along is the distance from the start measured on the run, across the distance from the
    // centre line. For a stair from z 0, y 0 to z 4, y 3 with width 1, a point at z 2 and 0.3 to
    // the side has along 2 and across 0.3, so the height is 1.5.
    for (auto& s : stairs) {
        const double rx = s.tx - s.fx, rz = s.tz - s.fz, run = std::hypot(rx, rz);
        // A stair with no horizontal run would lead to a division by zero below.
        if (run <= 0) continue;
        const double along = ((x - s.fx) * rx + (z - s.fz) * rz) / run;
        const double across = std::abs((x - s.fx) * rz - (z - s.fz) * rx) / run;
        if (along < 0 || along > run || across > s.width / 2) continue;
        return s.fy + (s.ty - s.fy) * along / run;
    }
    return std::nullopt;
}

}  // namespace

// The turn about Y, in degrees, that brings local +Z onto the normal: (0, 1) gives 0 and (1, 0)
// gives 90.
double PuzzleDoorway::yaw() const {
    return std::atan2(nx, nz) * 180.0 / kPi;
}

// Maps doorway coordinates to the house: z runs along the normal, x along the wall, y up from at.
// With normal (1, 0), local z 1 becomes world x +1 and local x 1 becomes world z -1. Distances
// hold only if (nx, nz) has length 1.
Vec3 PuzzleDoorway::World(double x, double y, double z) const {
    return {at[0] + nz * x + nx * z, at[1] + y, at[2] - nx * x + nz * z};
}

void AddAtomicLocks(const PuzzleDoorway& f, int64_t door, int number, const Json& atomic,
                    const std::vector<Stair>& stairs, const std::string& path, const NextId& id, Json& out) {
    // This test and the reads of the settings come before the first id is drawn, so a refused lock
    // leaves out and the id sequence untouched.
    if (number < 0 || number >= kAtomicPopups)
        throw PlanError(path + "/lock", "an atomic lock number lies in 0-9");
    const double height = Number(atomic, "height", "/atomic");
    const double beside = Number(atomic, "besideLatch", "/atomic");
    const double stand = Number(atomic, "stand", "/atomic");
    const double failWait = Number(atomic, "failWaitTime", "/atomic");
    const std::string alarm = String(atomic, "alarmSound", "/atomic");
    const std::string picked = String(atomic, "pickedSound", "/atomic");
    Json popups = Json::array();
    // Each lock carries all ten popups, whatever its own number is.
    for (int k = 0; k < kAtomicPopups; ++k) {
        std::string p = kAtomicPopup;
        p.replace(p.find("{k}"), 3, std::to_string(k));
        popups.push_back(
            {{"gameEventData", kPopupEvent}, {"objects", Json::array({{{"id", "Prefab"}, {"value", p}}})}});
    }
    // Both ids are drawn before the loop because the first lock already names the second as its
    // opposite.
    const int64_t a = id(), b = id();
    for (int side : {-1, 1}) {
        const int64_t self = side < 0 ? a : b, other = side < 0 ? b : a;
        const int64_t normal = id(), failed = id(), unlocked = id(), target = id(), fx = id();
        // Puts the lock past the edge away from the hinge: with hinge 1, width 0.9 and beside
        // 0.25, x is -0.7, and the edge itself lies at -0.45.
        const double x = -f.hinge * (f.width / 2 + beside);
        // The body is 0.05 deep and its centre lies 0.02 beyond f.face, so its back reaches 0.005
        // behind that plane and leaves no gap.
        const Vec3 at = f.World(x, height, side * (f.face + 0.02));
        const Vec3 standAt = f.World(x, 0, side * (f.face + 0.02 + stand));
        // How far the ground at the standing point lies above the doorway's own level. Where no
        // stair covers the point, the fallback makes this 0; on a stair leading down it is
        // negative.
        const double rise = StairHeight(stairs, standAt[0], standAt[2]).value_or(f.at[1]) - f.at[1];
        // The readable -Z side faces away from the wall, as the keypads do.
        const double yaw = f.yaw() + (side > 0 ? 180.0 : 0.0);
        // _loopingAlarm is the lock's own object id, because the LoopingAlarm component sits on
        // the same object. _door and the alarm's noise position both name the door, so the two
        // locks share them.
        Json lock = {{"type", "ModuleObject_AtomicLock"},
                     {"_door", door},
                     {"_doorNum", number},
                     {"_normalPanel", normal},
                     {"_failedPanel", failed},
                     {"_unlockedPanel", unlocked},
                     {"_failWaitTime", failWait},
                     {"_oppositeAtomicLock", other},
                     {"_endLockParticles", fx},
                     {"_atomicLockPopupEvents", popups},
                     {"_targetTransform", target},
                     {"_lockPickedSFXString", picked},
                     {"_loopingAlarm", self}};
        // The three screens share one place and only Normal starts active, so a change of state
        // has to hide one and show another. A depth of 0.004 around -0.026 puts the front at
        // -0.028, just clear of the body's face at -0.025.
        auto screen = [&](int64_t sid, const char* name, const char* material, bool active) {
            return Part(sid, name, {0, 0.02, -0.026}, {0.14, 0.1, 0.004}, Cube(material), active);
        };
        // Children are placed in the lock's frame, whose origin lies height above the doorway's
        // level. Stand therefore goes down by height and is corrected by rise: with height 1.4 and
        // ground 0.3 lower, its y is -0.3 - 1.4 = -1.7. Its z of -stand leads away from the wall
        // on both sides, since the yaw turns -Z outward for each.
        Json children = Json::array(
            {Part(id(), "Body", {0, 0, 0}, {0.2, 0.26, 0.05}, Cube("materials/house/keypad.json")),
             screen(normal, "Normal", "materials/house/keypad_screen_neutral.json", true),
             screen(failed, "Failed", "materials/house/keypad_screen_fail.json", false),
             screen(unlocked, "Unlocked", "materials/house/keypad_screen_success.json", false),
             Part(id(), "Socket", {0, -0.085, -0.026}, {0.05, 0.03, 0.004},
                  Cube("materials/house/keypad_keys.json")),
             Empty(target, "Stand", {0, rise - height, -stand}),
             {{"id", fx},
              {"name", "UnlockSparks"},
              {"position", Vec(0, 0, -0.04)},
              {"components", Burst(Json::array({0.3, 1.0, 0.5, 1.0}), 30)}}});
        out.push_back(
            {{"id", self},
             {"name", "AtomicLock_" + f.id + (side < 0 ? "_A" : "_B")},
             {"layer", "Interactable"},
             {"position", Vec(at)},
             {"rotation", Vec(0, yaw, 0)},
             {"components",
              Json::array(
                  {{{"type", "BoxCollider"}, {"size", Vec(0.2, 0.26, 0.08)}, {"isTrigger", true}},
                   lock,
                   {{"type", "LoopingAlarm"}, {"_alarmSFXString", alarm}, {"_alarmNoisePos", door}}})},
             {"children", children}});
    }
}

// Draws the ids that the lock component needs up front, then builds the panel parts, the component
// and the props, and groups them. doorLeft and doorRight belong to objects of the caller and are
// only referred to. The id() calls inside the lists count too: adding, dropping or moving one
// shifts the ids of what is built after it.
Json LabLock(const Json& j, const std::string& path, int64_t doorLeft, int64_t doorRight, const NextId& id) {
    const int64_t self = id(), stand = id(), look = id(), normal = id(), failed = id(), unlocked = id();
    const int64_t lockedIcon = id(), unlockedIcon = id(), keyIcon = id(), xIcon = id();
    const int64_t tube = id(), tubeFx = id(), exterior = id(), blueprint = id();
    const Vec3 panel = Point(Field(j, "panel", path), path + "/panel");
    const double panelYaw = Number(j, "panelYaw", path);

    // Panel parts in the panel's frame: its readable -Z side faces the room.
    Json parts = Json::array(
        {Part(id(), "Body", {0, 0, 0}, {0.62, 0.5, 0.05}, Cube("materials/house/keypad.json")),
         Part(normal, "NormalPanel", {0, 0.05, -0.026}, {0.5, 0.22, 0.004},
              Cube("materials/house/keypad_screen_neutral.json")),
         Part(failed, "FailedPanel", {0, 0.05, -0.026}, {0.5, 0.22, 0.004},
              Cube("materials/house/keypad_screen_fail.json"), false),
         Part(unlocked, "UnlockedPanel", {0, 0.05, -0.026}, {0.5, 0.22, 0.004},
              Cube("materials/house/keypad_screen_success.json"), false),
         Part(lockedIcon, "LockedIcon", {0, 0.05, -0.03}, {0.06, 0.07, 0.004},
              Cube("materials/house/lab_icon_locked.json")),
         Part(unlockedIcon, "UnlockedIcon", {0, 0.05, -0.03}, {0.06, 0.07, 0.004},
              Cube("materials/house/lab_icon_unlocked.json"), false),
         Part(keyIcon, "KeyIcon", {-0.16, 0.05, -0.03}, {0.07, 0.03, 0.004},
              Cube("materials/house/lab_icon_key.json"), false),
         {{"id", xIcon},
          {"name", "XIcon"},
          {"active", false},
          {"position", Vec(0.16, 0.05, -0.03)},
          {"children", Json::array({{{"id", id()},
                                     {"name", "Bar0"},
                                     {"rotation", Vec(0, 0, 45)},
                                     {"scale", Vec(0.08, 0.015, 0.004)},
                                     {"components", Cube("materials/house/lab_icon_locked.json")}},
                                    {{"id", id()},
                                     {"name", "Bar1"},
                                     {"rotation", Vec(0, 0, -45)},
                                     {"scale", Vec(0.08, 0.015, 0.004)},
                                     {"components", Cube("materials/house/lab_icon_locked.json")}}})}}});
    // The required count: k dots under the screen.
    Json lockFields = Json::object();
    // Makes one row of dots for each count from 3 to 7, all of them inactive, so that a single row
    // can be switched on. Rows are centred: 3 dots stand at -0.05, 0 and 0.05, and 4 dots run from
    // -0.075 to 0.075.
    for (int k = 3; k <= kLamps; ++k) {
        const int64_t img = id();
        Json dots = Json::array();
        for (int d = 0; d < k; ++d)
            dots.push_back(Part(id(), "Dot_" + std::to_string(d), {(d - (k - 1) / 2.0) * 0.05, 0, 0},
                                {0.03, 0.03, 0.004}, Cube("materials/house/lab_icon_key.json")));
        parts.push_back({{"id", img},
                         {"name", "SlimesNeeded_" + std::to_string(k)},
                         {"active", false},
                         {"position", Vec(0, -0.1, -0.03)},
                         {"children", dots}});
        // Object and field name come from the same k. The ids are kept aside here because lock
        // does not exist yet.
        lockFields["_slimesNeededImg_" + std::to_string(k)] = img;
    }
    Json lights = Json::array();
    // _lights keeps the lamps in order of x, from -0.225 for lamp 0 through 0 for lamp 3 to 0.225
    // for lamp 6. The body reaches 0.31 to either side; nine lamps would already put the last
    // centre at 0.3, almost on its edge.
    for (int i = 0; i < kLamps; ++i) {
        const int64_t lamp = id();
        lights.push_back(lamp);
        parts.push_back(Part(lamp, "Lamp_" + std::to_string(i),
                             {(i - (kLamps - 1) / 2.0) * 0.075, 0.2, -0.03}, {0.045, 0.045, 0.02},
                             Mesh("sphere", "materials/house/lab_lamp.json")));
    }

    // The dot rows and the ceiling doors are added to this object further down. That has to happen
    // before panelObject is built, because panelObject takes a copy of lock.
    Json lock = {{"type", "Interactable_LabLock"},
                 {"_targetPoint", stand},
                 {"_lockTargetPoint", look},
                 {"_normalPanel", normal},
                 {"_failedPanel", failed},
                 {"_unlockedPanel", unlocked},
                 {"_lockedIcon", lockedIcon},
                 {"_unlockedIcon", unlockedIcon},
                 {"_keyIcon", keyIcon},
                 {"_xIcon", xIcon},
                 {"_lights", lights},
                 {"_doorLeft", doorLeft},
                 {"_doorRight", doorRight},
                 {"_houseDummyExterior", exterior},
                 {"_abductionTube", tube},
                 {"_abductionParticleSystem", tubeFx},
                 {"_bluePrintAnim", blueprint},
                 {"_title", String(j, "title", path)},
                 {"_description", String(j, "description", path)},
                 {"_successSFXString", String(j, "successSound", path)},
                 {"_failSFXString", String(j, "failSound", path)},
                 {"_multitoolSFXString", String(j, "multitoolSound", path)},
                 {"_atomicLockSFXString", String(j, "engageSound", path)},
                 {"_waitTime", Number(j, "waitTime", path)},
                 {"_particleFxWait", Number(j, "particleFxWait", path)},
                 {"_ceilingDoorTimeWait", Number(j, "ceilingDoorTimeWait", path)},
                 {"_abductionTimeWait", Number(j, "abductionTimeWait", path)},
                 {"_abductionTubeScaleTime", Number(j, "abductionTubeScaleTime", path)},
                 {"_offColor", Json::array({0.03, 0.03, 0.03, 1.0})},
                 {"_successColor", Json::array({0.2, 2.0, 0.4, 1.0})},
                 {"_failColor", Json::array({2.0, 0.15, 0.1, 1.0})}};
    for (auto& [k, v] : lockFields.items())
        lock[k] = v;

    // The ceiling doors slide apart along Z; each is a tween of its own.
    const Vec3 ceiling = Point(Field(j, "ceilingDoors", path), path + "/ceilingDoors");
    // Closed, the two leaves meet at the given centre: with a centre z of 5 and a leaf of 2, the
    // south leaf covers 3 to 5 and the north leaf 5 to 7. The end position of each is one leaf
    // length outward, -2 and 2 here.
    const double leaf = Number(j, "ceilingDoorSize", path);
    Json ceilingDoors = Json::array(), ceilingObjects = Json::array();
    for (int side : {-1, 1}) {
        const int64_t leafId = id();
        ceilingDoors.push_back(leafId);
        Json leafObject = Part(leafId, side < 0 ? "CeilingDoorSouth" : "CeilingDoorNorth",
                               {ceiling[0], ceiling[1], ceiling[2] + side * leaf / 2}, {leaf, 0.08, leaf},
                               Cube("materials/house/lab_door.json"));
        // Appended to what Cube supplied; assigning the components anew would drop the leaf's
        // mesh.
        leafObject["components"].push_back({{"type", "SimplerAnimation"},
                                            {"_space", 0},
                                            {"_motionType", 0},
                                            {"_animatePosition", true},
                                            {"_endingPosition", Vec(0, 0, side * leaf)},
                                            {"_animationLength", 1.5}});
        ceilingObjects.push_back(leafObject);
    }
    lock["_ceilingDoors"] = ceilingDoors;

    // The tube grows from the floor: its mesh sits a half height above its scaled root.
    const Vec3 tubeAt = Point(Field(j, "tube", path), path + "/tube");
    // A Y scale of 0 keeps the tube flat until something scales it up. The beam's centre at y 1
    // scales along with the root, so at a Y scale of 1.5 the centre stands 1.5 above the floor
    // while the foot stays on it.
    Json tubeObject = {{"id", tube},
                       {"name", "AbductionTube"},
                       {"position", Vec(tubeAt)},
                       {"scale", Vec(1.2, 0, 1.2)},
                       {"children", Json::array({Part(id(), "Beam", {0, 1, 0}, {1, 1, 1},
                                                      Mesh("cylinder", "materials/house/lab_tube.json"))})}};
    // Placed beside the tube and not under it, since a child would be flattened by the tube's Y
    // scale of 0.
    Json tubeFxObject = {{"id", tubeFx},
                         {"name", "AbductionFx"},
                         {"position", Vec(tubeAt[0], tubeAt[1] + 0.2, tubeAt[2])},
                         {"components", Burst(Json::array({0.5, 1.0, 0.7, 1.0}), 80)}};

    const Vec3 bp = Point(Field(j, "blueprint", path), path + "/blueprint");
    // The sheet is a child so that its scale of 1.4 by 0.9 stays off the root, which carries the
    // Animator, the position and the yaw.
    Json blueprintObject = {
        {"id", blueprint},
        {"name", "Blueprint"},
        {"active", false},
        {"position", Vec(bp)},
        {"rotation", Vec(0, Number(j, "blueprintYaw", path), 0)},
        {"components", Json::array({{{"type", "Animator"}, {"controller", "animation/lab/Blueprint.json"}}})},
        {"children", Json::array({Part(id(), "Sheet", {0, 0, 0}, {1.4, 0.9, 0.01},
                                       Cube("materials/house/lab_blueprint.json"))})}};

    // The exterior: four walls and a roof around the footprint (the parts lie outside every room,
    // so the furnishing keeps to its places).
    const Json& box = Field(j, "exterior", path);
    // "from" has to be the lower corner on each axis: the sizes are "to" minus "from", so swapped
    // corners would give negative scales and trade West for East.
    const Vec3 lo = Point(Field(box, "from", path + "/exterior"), path + "/exterior/from");
    const Vec3 hi = Point(Field(box, "to", path + "/exterior"), path + "/exterior/to");
    const Vec3 mid{(lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2, (lo[2] + hi[2]) / 2};
    const Vec3 size{hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]};
    // Walls and roof are centred on the planes of the box, so each reaches 0.15 to either side of
    // its plane.
    const double t = 0.3;
    const std::string outer = "materials/house/wall_outer.json";
    Json exteriorObject = {
        {"id", exterior},
        {"name", "HouseDummyExterior"},
        {"active", false},
        {"children",
         Json::array({Part(id(), "West", {lo[0], mid[1], mid[2]}, {t, size[1], size[2]}, Cube(outer)),
                      Part(id(), "East", {hi[0], mid[1], mid[2]}, {t, size[1], size[2]}, Cube(outer)),
                      Part(id(), "South", {mid[0], mid[1], lo[2]}, {size[0], size[1], t}, Cube(outer)),
                      Part(id(), "North", {mid[0], mid[1], hi[2]}, {size[0], size[1], t}, Cube(outer)),
                      Part(id(), "Roof", {mid[0], hi[1], mid[2]}, {size[0], t, size[2]},
                           Cube("materials/house/ceiling.json"))})}};

    const Vec3 standAt = Point(Field(j, "stand", path), path + "/stand");
    const Vec3 lookAt = Point(Field(j, "look", path), path + "/look");
    // Takes the id drawn first. The collider has the width and height of the body but twice its
    // depth, 0.1 against 0.05, so it stands out in front of the screens and icons.
    Json panelObject = {
        {"id", self},
        {"name", "LabLockPanel"},
        {"layer", "Interactable"},
        {"position", Vec(panel)},
        {"rotation", Vec(0, panelYaw, 0)},
        {"components",
         Json::array({{{"type", "BoxCollider"}, {"size", Vec(0.62, 0.5, 0.1)}, {"isTrigger", true}}, lock})},
        {"children", parts}};
    // Stand, look and the props are siblings of the panel, so the panel's yaw does not turn them.
    // The group and CeilingDoors add no offset, so the children keep the coordinates given in j.
    return {{"id", id()},
            {"name", "LabLock"},
            {"children",
             Json::array({panelObject, Empty(stand, "LabLockStand", standAt),
                          Empty(look, "LabLockLook", lookAt), blueprintObject, tubeObject, tubeFxObject,
                          Empty(id(), "CeilingDoors", {0, 0, 0}, ceilingObjects), exteriorObject})}};
}

}  // namespace house
