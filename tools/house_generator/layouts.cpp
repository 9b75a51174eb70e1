/*
 * Adds the doors of the house to a finished house document: a "Fixed" group with the front door,
 * the bookcase passage, the lab door and the gate frames, and a "Layouts" group with one set of
 * doors per layout. For each door the builder works out a frame, a local coordinate system
 * standing in the doorway, and places the leaf, keypads, blocker and navigation link in it. The
 * fixed part must be built before the layouts, because it records which connections the layouts
 * may not use. Objects refer to each other by id, so ids are often drawn before the objects that
 * carry them.
 */
#include "layouts.h"

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "emit.h"
#include "puzzles.h"
#include "read.h"

namespace house {

namespace {

constexpr const char* kOutline = "materials/Outline.json";
constexpr const char* kPopupEvent = "assets/game_events/show_game_popup.json";

// An animation curve of [time, value] keys with flat tangents.
Json Curve(std::initializer_list<std::pair<double, double>> keys) {
    // The two zeros after time and value are the tangents.
    Json k = Json::array();
    for (auto& [t, v] : keys)
        k.push_back(Json::array({t, v, 0, 0}));
    return {{"keys", k}};
}

// A doorway in the frame of its door: local +Z is the door's normal, +X runs along the wall.
struct Frame {
    // The normal must have unit length, since World and Local use it as a rotation without
    // normalising it. For a derived doorway it points from the connection's first room to its
    // second.
    std::string id;
    Vec3 at;
    double nx = 0, nz = 1;
    double width = 1, height = 2.2;
    int swing = 1;   // the side (along the normal) the leaf swings into
    int hinge = -1;  // the local x side of the hinge jamb; the latch and the keypads are opposite
    // These are world positions; they go through Local when the link is written under the door's
    // object.
    Vec3 ends[2];    // link ends on the -normal and the +normal side
    // True when the keypads hang on a free-standing post beside the doorway instead of on the
    // wall.
    bool post = false;

    // The angle is measured from world +Z: a normal along +X gives 90 degrees, one along -Z gives
    // 180.
    double yaw() const { return std::atan2(nx, nz) * 180.0 / kPi; }
    // Turns a local offset into a world point. With the normal along +X (nx = 1, nz = 0), local x
    // = 1 lands at world z - 1, and local z = 1 at world x + 1.
    Vec3 World(double x, double y, double z) const {
        return {at[0] + nz * x + nx * z, at[1] + y, at[2] - nx * x + nz * z};
    }
    // The exact inverse of World for a unit normal. Children of a door object need it, because
    // that object already carries the doorway's position and rotation.
    Vec3 Local(const Vec3& w) const {
        double dx = w[0] - at[0], dz = w[2] - at[2];
        return {dx * nz - dz * nx, w[1] - at[1], dx * nx + dz * nz};
    }
};

// Holds the settings of the description and the id counter while the doors are written. It keeps
// references to the plan and the description, so both must outlive it; AddDoors uses it for a
// single call.
class Builder {
  public:
    // Fills every setting that has no default initialiser, so a new numeric member must be read
    // here too before a builder method uses it. The "doorways" section is optional; without it,
    // the frames come from the plan alone.
    Builder(const Plan& plan, const Json& d) : plan_(plan), d_(d) {
        const Json& door = Field(d, "door", "");
        leafThickness_ = Number(door, "leafThickness", "/door");
        leafHeight_ = Number(door, "height", "/door");
        swingDegrees_ = Number(door, "swingDegrees", "/door");
        swingTime_ = Number(door, "swingTime", "/door");
        wiggleDegrees_ = Number(door, "wiggleDegrees", "/door");
        wiggleTime_ = Number(door, "wiggleTime", "/door");
        beyondSwing_ = Number(door, "linkBeyondSwing", "/door");
        margin_ = Number(door, "outlineMargin", "/door");
        doorMaterial_ = String(door, "material", "/door");
        openSound_ = String(door, "openSound", "/door");
        closeSound_ = String(door, "closeSound", "/door");
        lockedSound_ = String(door, "lockedSound", "/door");
        const Json& keypad = Field(d, "keypad", "");
        keypadHeight_ = Number(keypad, "height", "/keypad");
        besideLatch_ = Number(keypad, "besideLatch", "/keypad");
        failWait_ = Number(keypad, "failWaitTime", "/keypad");
        alarmSound_ = String(keypad, "alarmSound", "/keypad");
        popup_ = String(keypad, "popup", "/keypad");
        popupDoors_ = Integer(keypad, "doors", "/keypad");
        popupGroups_ = Integer(keypad, "groups", "/keypad");
        if (d.contains("doorways")) doorways_ = d["doorways"];
        for (auto& c : plan.connections)
            connections_[c.id] = &c;
    }

    // Ids continue after the document's own.
    void AddTo(Json& doc) {
        // The counter starts above the highest id in the document, so it must be set before
        // anything is built. The new groups become children of the first root object, which has to
        // exist already.
        next_ = MaxId(doc) + 1;
        Json& children = doc["objects"][0]["children"];
        // Fixed must come first: it fills the set of connections that Layouts checks against.
        children.push_back(Fixed());
        children.push_back(Layouts());
    }

  private:
    int64_t Id() { return next_++; }

    // Looks up a connection by id and reports an unknown one with the path of the entry that named
    // it.
    const Connection& ConnectionOf(const std::string& id, const std::string& path) const {
        auto it = connections_.find(id);
        if (it == connections_.end()) throw PlanError(path, "unknown connection \"" + id + "\"");
        return *it->second;
    }

    // The doorway of a connection: its wall from the two rooms' boxes (or the description for
    // stair doors), the leaf swinging into the deeper room, the keypads on whichever side of the
    // latch both rooms have wall.
    Frame FrameOf(const Connection& c, const std::string& path) {
        Frame f;
        f.id = c.id;
        f.at = c.at;
        // A description under /doorways replaces the whole derivation, for any connection and not
        // just stairs. Normal, width, swing, hinge, mount and both link ends are then taken as
        // written, without the room checks below.
        if (doorways_.contains(c.id)) {
            const Json& w = doorways_[c.id];
            const std::string wp = "/doorways/" + c.id;
            Vec3 n = Point(Field(w, "normal", wp), wp + "/normal");
            f.nx = n[0];
            f.nz = n[2];
            f.width = Number(w, "width", wp);
            f.swing = Integer(w, "swing", wp);
            f.hinge = Integer(w, "hinge", wp);
            f.post = String(w, "mount", wp) == "post";
            const Json& ends = Field(w, "ends", wp);
            if (!ends.is_array() || ends.size() != 2) throw PlanError(wp + "/ends", "expected two points");
            f.ends[0] = Point(ends[0], wp + "/ends/0");
            f.ends[1] = Point(ends[1], wp + "/ends/1");
            return f;
        }
        if (c.opening == "stair")
            throw PlanError(path, "a stair door needs its doorway described under /doorways");
        const Room& a = plan_.room(c.rooms[0]);
        const Room& b = plan_.room(c.rooms[1]);
        // Plan coordinates are compared with a 0.05 tolerance, so small offsets of the connection
        // from the wall plane do not matter.
        auto near = [](double u, double v) { return std::abs(u - v) < 0.05; };
        // Only the first room's x edges are tested; a connection that is on neither is taken to
        // lie in a wall of constant z.
        bool alongZ = near(c.at[0], a.rect.x.lo) || near(c.at[0], a.rect.x.hi);  // the wall is x = const
        if (alongZ) {
            // The normal points to the side where room b's centre lies. With the wall at x = 4 and
            // b from 4 to 10, the centre is 7, so nx is 1. The rest of the code relies on this:
            // the positive side is b, the negative side is a.
            f.nx = (b.rect.x.lo + b.rect.x.hi) / 2 > c.at[0] ? 1 : -1;
            f.nz = 0;
        } else {
            f.nx = 0;
            f.nz = (b.rect.z.lo + b.rect.z.hi) / 2 > c.at[2] ? 1 : -1;
        }
        f.width = OpeningWidth(c);
        // Free depth on each side, from the doorway to the far wall of that side's room.
        auto depth = [&](const Room& r) {
            return alongZ ? std::max(std::abs(r.rect.x.lo - c.at[0]), std::abs(r.rect.x.hi - c.at[0]))
                          : std::max(std::abs(r.rect.z.lo - c.at[2]), std::abs(r.rect.z.hi - c.at[2]));
        };
        // Equal depths favour room b. With depths of 3 for a and 5 for b the swing is 1, into b.
        const double depthA = depth(a), depthB = depth(b);
        f.swing = depthB >= depthA ? 1 : -1;
        // Both rooms must have wall at the keypads' place beside the latch.
        auto fits = [&](int hinge) {
            // The tested point is on the latch side, opposite the hinge, and 0.1 farther out than
            // the keypad's centre, which covers its half width of 0.08. With a width of 1 and an
            // offset of 0.2 it lies 0.8 from the doorway's middle, and it must be at least 0.05
            // inside both rooms' ranges.
            Vec3 k = f.World(-hinge * (f.width / 2 + besideLatch_ + 0.1), 0, 0);
            for (const Room* r : {&a, &b}) {
                const Range& along = alongZ ? r->rect.z : r->rect.x;
                double v = alongZ ? k[2] : k[0];
                if (v < along.lo + 0.05 || v > along.hi - 0.05) return false;
            }
            return true;
        };
        // The hinge at -1 is preferred. The other side is the fallback and is not tested, so a
        // doorway where neither side fits still gets a hinge at 1.
        f.hinge = fits(-1) ? -1 : 1;
        const double reach = f.width + beyondSwing_;
        // Each link end lies beyond the sweep of the leaf, but stops 0.45 short of the far wall in
        // a shallow room. With a reach of 1.6 and a depth of 1.5, the end is at 1.05.
        const double sideA = std::min(reach, depthA - 0.45), sideB = std::min(reach, depthB - 0.45);
        f.ends[0] = f.World(0, 0, -sideA);
        f.ends[1] = f.World(0, 0, sideB);
        return f;
    }

    // Openings are matched to connections by id. A connection without one gets a width of 1.0.
    double OpeningWidth(const Connection& c) const {
        for (auto& o : plan_.openings)
            if (o.id == c.id) return o.width;
        return 1.0;
    }

    // Makes a pivot object whose animation turns its children about the vertical axis. The pivot's
    // position is the axis, so children are placed relative to the hinge. A null curve leaves the
    // easing field out.
    Json Swing(int64_t id, const std::string& name, const Vec3& position, double degrees, double time,
               const Json& curve, Json children) {
        Json anim = {{"type", "SimplerAnimation"},
                     {"_space", 1},
                     {"_motionType", 0},
                     {"_animateRotation", true},
                     {"_endingRotation", Vec(0, degrees, 0)},
                     {"_animationLength", time}};
        if (!curve.is_null()) anim["_easingCurve"] = curve;
        return {{"id", id},
                {"name", name},
                {"position", Vec(position)},
                {"components", Json::array({anim})},
                {"children", std::move(children)}};
    }

    // An enlarged copy of a box, hidden until its object is highlighted.
    Json Outline(int64_t id, double sx, double sy, double sz) {
        // The outline is a child of the scaled box, so its scale is a factor on the parent's. For
        // a width of 0.9 and a margin of 0.02 the factor is 1 + 0.04 / 0.9, which gives 0.94: the
        // margin on both sides.
        return {{"id", id},
                {"name", "Outline"},
                {"active", false},
                {"scale", Vec(1 + 2 * margin_ / sx, 1 + 2 * margin_ / sy, 1 + 2 * margin_ / sz)},
                {"components", Cube(kOutline)}};
    }

    // A box across the whole opening, from the floor to 2.0 and 0.1 past each jamb, on its own
    // layer. It is a sibling of the moving leaf, so opening the door does not carry it along.
    Json Blocker(const Frame& f, const std::string& name = "Blocker") {
        return {{"id", Id()},
                {"name", name},
                {"layer", "NavOnly"},
                {"position", Vec(0, 1.0, 0)},
                {"scale", Vec(f.width + 0.2, 2.0, 0.3)},
                {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}}})}};
    }

    // The object has no position of its own, so both points are in the space of the parent door
    // and callers convert world points with Frame::Local first.
    Json Link(int64_t id, const Vec3& from, const Vec3& to, bool activated) {
        return {{"id", id},
                {"name", "Link"},
                {"components", Json::array({{{"type", "OffMeshLink"},
                                             {"startPoint", Vec(from)},
                                             {"endPoint", Vec(to)},
                                             {"biDirectional", true},
                                             {"activated", activated}}})}};
    }

    // The box reaches from 0.05 to 2.15 above the floor and keeps 0.05 clear of each jamb. It sits
    // on the door's root, so it stays in the doorway when the leaf swings away.
    Json InteractBox(const Frame& f) {
        return {{"type", "BoxCollider"},
                {"center", Vec(0, 1.1, 0)},
                {"size", Vec(f.width - 0.1, 2.1, 0.3)},
                {"isTrigger", true}};
    }

    // An interactable standing in a doorway: its interact box, `component` and an outline of
    // `outlines`.
    Json InDoorway(const Frame& f, int64_t self, const std::string& name, Json component, Json outlines,
                   Json children) {
        return {{"id", self},
                {"name", name},
                {"layer", "Interactable"},
                {"position", Vec(f.at)},
                {"rotation", Vec(0, f.yaw(), 0)},
                {"components", Json::array({InteractBox(f),
                                            std::move(component),
                                            {{"type", "Highlight_Outline"},
                                             {"_outlineObjects", std::move(outlines)},
                                             {"_outlineMaterial", kOutline}}})},
                {"children", std::move(children)}};
    }

    // A swinging door in its doorway. `type` is the door component; `extra` adds its fields.
    Json Door(const Frame& f, const std::string& name, bool locked, int64_t self,
              const std::string& type = "Interactable_Door", const Json& extra = Json::object()) {
        // Drawn up front because the door component and the outline list name these objects before
        // or apart from where they are written.
        const int64_t hinge = Id(), wiggle = Id(), leaf = Id(), outline = Id(), link = Id();
        // The gaps around the leaf leave room for its outline to show.
        const double lw = f.width - 0.07, lh = leafHeight_, t = leafThickness_;
        // A positive turn carries local +X towards -Z. With the hinge at -1 the leaf extends along
        // +X, so swinging to the positive side needs a negative angle: 1 * -1 = -1.
        const double turn = f.swing * f.hinge;
        // The knob is a child of the scaled leaf, so its offsets are fractions of the leaf and its
        // sizes are divided by the leaf's. With a leaf 2 high, y is 0 and the knob is 1.0 above
        // the floor; the same formula keeps that height for other leaves.
        Json knob = {{"id", Id()},
                     {"name", "Knob"},
                     {"position", Vec(-f.hinge * 0.42, (1.0 - lh / 2) / lh, 0)},
                     {"scale", Vec(0.06 / lw, 0.06 / lh, 0.14 / t)},
                     {"components", Cube("materials/house/door_knob.json")}};
        Json leafObject = {
            {"id", leaf},
            {"name", "Leaf"},
            {"layer", "Door"},
            {"position", Vec(-f.hinge * lw / 2, lh / 2, 0)},
            {"scale", Vec(lw, lh, t)},
            {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                                        {{"type", "MeshFilter"}, {"mesh", "cube"}},
                                        {{"type", "MeshRenderer"}, {"material", doorMaterial_}}})},
            {"children", Json::array({Outline(outline, lw, lh, t), knob})}};
        // The curve starts and ends at 0, so the rattle leaves the door where it was.
        Json rattle = Curve({{0, 0}, {0.15, 1}, {0.4, -0.7}, {0.65, 0.45}, {0.85, -0.2}, {1, 0}});
        Json wiggleObject = Swing(wiggle, "Wiggle", {0, 0, 0}, turn * wiggleDegrees_, wiggleTime_, rattle,
                                  Json::array({leafObject}));
        Json hingeObject = Swing(hinge, "Hinge", {f.hinge * (f.width / 2 - 0.035), 0, 0},
                                 turn * swingDegrees_, swingTime_, Json(), Json::array({wiggleObject}));
        // The component has an id of its own: the locks of the multitool's targets name it.
        Json door = {{"id", Id()},
                     {"type", type},
                     {"_rootObject", self},
                     {"_lockedAtStart", locked},
                     {"_openCloseAnimation", hinge},
                     {"_wiggleAnimation", wiggle},
                     {"_pathfindingLink", link},
                     {"_collider", leaf},
                     {"_searchSoundEffect", openSound_},
                     {"_closeSoundEffect", closeSound_},
                     {"_lockSoundEffect", lockedSound_}};
        // Applied last, so a key in `extra` replaces the door's own field of the same name.
        for (auto& [k, v] : extra.items())
            door[k] = v;
        return InDoorway(f, self, name, door, Json::array({outline}),
                         Json::array({hingeObject, Blocker(f),
                                      Link(link, f.Local(f.ends[0]), f.Local(f.ends[1]), !locked)}));
    }

    // Gives one popup event per group for the given door number. The popup path must contain both
    // {d} and {g}: replace throws when find comes back empty-handed. Only the first occurrence of
    // each is filled in, so door 2 and group 1 put 2 and 1 there.
    Json PopupTable(int door) const {
        Json list = Json::array();
        for (int g = 0; g < popupGroups_; ++g) {
            std::string path = popup_;
            path.replace(path.find("{d}"), 3, std::to_string(door));
            path.replace(path.find("{g}"), 3, std::to_string(g));
            list.push_back({{"gameEventData", kPopupEvent},
                            {"objects", Json::array({{{"id", "Prefab"}, {"value", path}}})}});
        }
        return list;
    }

    // The three screens share one place and size, so just one of them should be active at a time;
    // the neutral one starts that way. They protrude slightly from the body, whose front face is
    // at z = -0.02.
    Json ScreenPart(const std::string& name, const std::string& material, bool active, int64_t id) {
        return {{"id", id},
                {"name", name},
                {"active", active},
                {"position", Vec(0, 0.055, -0.021)},
                {"scale", Vec(0.13, 0.07, 0.004)},
                {"components", Cube(material)}};
    }

    // The label fills the canvas's full height between the fractions `from` and `to`. The zero
    // sizeDelta adds nothing to that span, so the letter and the pin share the screen without
    // overlapping.
    Json Label(int64_t id, const std::string& name, double from, double to, double size) {
        return {{"id", id},
                {"name", name},
                {"components", Json::array({{{"type", "RectTransform"},
                                             {"anchorMin", Json::array({from, 0})},
                                             {"anchorMax", Json::array({to, 1})},
                                             {"sizeDelta", Json::array({0, 0})}},
                                            {{"type", "Text"},
                                             {"fontSize", size},
                                             {"alignment", 4},
                                             {"color", "#e8fff0"},
                                             {"raycastTarget", false},
                                             {"enableWordWrapping", false}}})}};
    }

    // One keypad on the face of its wall on `side` of the doorway.
    Json Keypad(const Frame& f, int64_t self, int64_t other, int64_t door, int number, int group, int side,
                const std::string& name) {
        // A post is 0.12 deep, so its face is 0.06 from the middle, in place of half the wall.
        // This has to match the depth of the post made in BuildLockObjects.
        const double face = f.post ? 0.06 : plan_.wall / 2;
        const double x = -f.hinge * (f.width / 2 + besideLatch_);
        // The extra 0.02 is half the depth of the keypad's body, so its back lies flush on the
        // wall face.
        Vec3 at = f.World(x, keypadHeight_, side * (face + 0.02));
        // The keypad's readable -Z side faces away from the wall.
        double yaw = f.yaw() + (side > 0 ? 180.0 : 0.0);
        const int64_t outline = Id(), neutral = Id(), success = Id(), fail = Id(), letter = Id(), pin = Id(),
                      fx = Id();
        Json keypad = {{"type", "Interactable_Keypad"}, {"_door", door},
                       {"_doorNumber", number},         {"_groupIndex", group},
                       {"_letterText", letter},         {"_pinCodeText", pin},
                       {"_oppositeKeypad", other},      {"_failScreen", fail},
                       {"_successScreen", success},     {"_neutralScreen", neutral},
                       {"_failWaitTime", failWait_},    {"_alarmFx", fx},
                       {"_loopingAlarm", self}};
        // Writes one field per door number, from `_door0_KeypadPopups` up to one below the
        // configured count.
        for (int d = 0; d < popupDoors_; ++d)
            keypad["_door" + std::to_string(d) + "_KeypadPopups"] = PopupTable(d);
        // The canvas is 130 by 70 units at a scale of 0.001, which is 0.13 by 0.07: the size of
        // the screen parts. It lies a little in front of them so that the text is not hidden.
        Json screen = {
            {"id", Id()},
            {"name", "Screen"},
            {"position", Vec(0, 0.055, -0.025)},
            {"scale", Vec(0.001, 0.001, 0.001)},
            {"components", Json::array({{{"type", "RectTransform"}, {"sizeDelta", Json::array({130, 70})}},
                                        {{"type", "Canvas"}, {"renderMode", 2}}})},
            {"children", Json::array({Label(letter, "Letter", 0, 0.3, 48), Label(pin, "Pin", 0.3, 1, 38)})}};
        // Unlike the door leaf's outline, this one is a sibling of the body and not its child, so
        // its scale is the full size plus the margins.
        Json children = Json::array(
            {{{"id", Id()},
              {"name", "Body"},
              {"scale", Vec(0.16, 0.24, 0.04)},
              {"components", Cube("materials/house/keypad.json")}},
             {{"id", outline},
              {"name", "Outline"},
              {"active", false},
              {"scale", Vec(0.16 + 2 * margin_, 0.24 + 2 * margin_, 0.04 + 2 * margin_)},
              {"components", Cube(kOutline)}},
             ScreenPart("Neutral", "materials/house/keypad_screen_neutral.json", true, neutral),
             ScreenPart("Success", "materials/house/keypad_screen_success.json", false, success),
             ScreenPart("Fail", "materials/house/keypad_screen_fail.json", false, fail),
             screen,
             {{"id", Id()},
              {"name", "Keys"},
              {"position", Vec(0, -0.045, -0.021)},
              {"scale", Vec(0.12, 0.11, 0.004)},
              {"components", Cube("materials/house/keypad_keys.json")}},
             {{"id", fx},
              {"name", "AlarmLight"},
              {"position", Vec(0, 0.13, -0.02)},
              {"components", Json::array({{{"type", "ParticleBurst"},
                                           {"count", 24},
                                           {"lifetime", 0.8},
                                           {"speed", 1.5},
                                           {"size", 0.04},
                                           {"gravity", 0.5},
                                           {"startColor", Json::array({1.0, 0.1, 0.05, 1.0})},
                                           {"endColor", Json::array({1.0, 0.1, 0.05, 0.0})}}})}}});
        // The keypad is a separate object in world coordinates, not a child of the door, so it
        // stays put whatever the door does. The alarm's noise position is the door.
        return {{"id", self},
                {"name", name},
                {"layer", "Interactable"},
                {"position", Vec(at)},
                {"rotation", Vec(0, yaw, 0)},
                {"components",
                 Json::array(
                     {{{"type", "BoxCollider"}, {"size", Vec(0.16, 0.24, 0.06)}, {"isTrigger", true}},
                      keypad,
                      {{"type", "LoopingAlarm"}, {"_alarmSFXString", alarmSound_}, {"_alarmNoisePos", door}},
                      {{"type", "Highlight_Outline"},
                       {"_outlineObjects", Json::array({outline})},
                       {"_outlineMaterial", kOutline}}})},
                {"children", children}};
    }

    // The lock objects of a door of `kind`. Keypads are made here; planks, goo, atomic locks and
    // wire boxes are added by the parts of the game that bring their types.
    void BuildLockObjects(const std::string& kind, const Frame& f, int64_t door, const Json& entry,
                          const std::string& path, Json& out) {
        // The atomic locks draw their ids through the callback, so they continue this builder's
        // sequence and cannot collide with it.
        if (kind == "atomic") {
            const PuzzleDoorway doorway{
                f.id, f.at, f.nx, f.nz, f.width, f.hinge, f.post ? 0.06 : plan_.wall / 2};
            AddAtomicLocks(
                doorway, door, Integer(entry, "lock", path), Field(d_, "atomic", ""), plan_.stairs, path,
                [this] { return Id(); }, out);
            return;
        }
        // The other kinds leave `out` unchanged; their doors are still written as locked.
        if (kind != "keypad") return;
        const int number = Integer(entry, "door", path), group = Integer(entry, "group", path);
        if (number < 0 || number > 4) throw PlanError(path + "/door", "a keypad door number lies in 0-4");
        if (group < 0 || group > 2) throw PlanError(path + "/group", "a door group lies in 0-2");
        // The post stands on the floor, as its centre is at half its height, and rises 0.2 above
        // the keypads' centre. Both keypads of the door hang on this one post.
        if (f.post) {
            const double x = -f.hinge * (f.width / 2 + besideLatch_);
            Vec3 p = f.World(x, (keypadHeight_ + 0.2) / 2, 0);
            out.push_back({{"id", Id()},
                           {"name", "KeypadPost_" + f.id},
                           {"layer", "Ground"},
                           {"position", Vec(p)},
                           {"rotation", Vec(0, f.yaw(), 0)},
                           {"scale", Vec(0.16, keypadHeight_ + 0.2, 0.12)},
                           {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                                                       {{"type", "MeshFilter"}, {"mesh", "cube"}},
                                                       {{"type", "MeshRenderer"},
                                                        {"material", "materials/house/wall_inner.json"}}})}});
        }
        // Both ids are drawn first because each keypad names the other as its opposite. A is on
        // the negative side of the doorway and B on the positive.
        const int64_t a = Id(), b = Id();
        out.push_back(Keypad(f, a, b, door, number, group, -1, "Keypad_" + f.id + "_A"));
        out.push_back(Keypad(f, b, a, door, number, group, 1, "Keypad_" + f.id + "_B"));
    }

    // Builds each layout as a group with its own door objects, so a connection used in two layouts
    // gets two separate doors in the same place. Fixed must have run, or its connections would be
    // accepted here.
    Json Layouts() {
        const Json& layouts = Field(d_, "layouts", "");
        if (!layouts.is_array()) throw PlanError("/layouts", "expected an array");
        Json list = Json::array();
        for (size_t i = 0; i < layouts.size(); ++i) {
            const std::string path = "/layouts/" + std::to_string(i);
            const Json& l = layouts[i];
            const std::string id = String(l, "id", path);
            const Json& doors = Field(l, "doors", path);
            if (!doors.is_object()) throw PlanError(path + "/doors", "expected an object of connection ids");
            Json children = Json::array();
            // Starts empty for each layout, so a door and group pair must be unique within a
            // layout but may return in another.
            std::set<std::pair<int, int>> keypads;
            for (auto& [cid, entry] : doors.items()) {
                const std::string dpath = path + "/doors/" + cid;
                const Connection& c = ConnectionOf(cid, dpath);
                // Hallway connections are open passages here, and the fixed connections already
                // have their door from Fixed.
                if (c.type == "Hallway" || fixedConnections_.count(cid))
                    throw PlanError(dpath, "connection \"" + cid + "\" has no layout door");
                // An entry is either the kind alone or an object with a "kind" and the settings of
                // its lock.
                const std::string kind =
                    entry.is_string() ? entry.get<std::string>() : String(entry, "kind", dpath);
                static const std::set<std::string> kinds = {"plain",   "keypad", "slime",
                                                            "boarded", "wire",   "atomic"};
                if (!kinds.count(kind)) throw PlanError(dpath, "unknown door kind \"" + kind + "\"");
                if (kind == "keypad" &&
                    !keypads.insert({Integer(entry, "door", dpath), Integer(entry, "group", dpath)}).second)
                    throw PlanError(dpath, "keypad door and group used twice in layout \"" + id + "\"");
                Frame f = FrameOf(c, dpath);
                const int64_t door = Id();
                // Every kind except "plain" starts locked. The door's id is drawn beforehand
                // because the lock objects refer to it.
                children.push_back(Door(f, "Door_" + cid, kind != "plain", door));
                BuildLockObjects(kind, f, door, entry, dpath, children);
            }
            list.push_back({{"id", Id()}, {"name", id}, {"children", children}});
        }
        return {{"id", Id()}, {"name", "Layouts"}, {"children", list}};
    }

    // The description names the room the leaf swings into, which overrides the depth rule of
    // FrameOf. The second room of the connection is taken as the positive side. The link ends need
    // no change, since they do not depend on the swing.
    Json FrontDoor(const Json& j, const std::string& path) {
        const Connection& c = ConnectionOf(String(j, "connection", path), path + "/connection");
        Frame f = FrameOf(c, path);
        const std::string swingRoom = String(j, "swing", path);
        if (swingRoom != c.rooms[0] && swingRoom != c.rooms[1])
            throw PlanError(path + "/swing", "room \"" + swingRoom + "\" is not on either side");
        f.swing = swingRoom == c.rooms[1] ? 1 : -1;
        return Door(f, "FrontDoor_" + c.id, true, Id(), "Interactable_CinematicDoor");
    }

    // Builds a bookcase that covers the doorway and turns away on a hinge when its events fire.
    // The events play the swing, switch off the navigation blocker and play the sound; the link
    // starts inactive and is handed to the passage component.
    Json Bookcase(const Json& j, const std::string& path) {
        const Connection& c = ConnectionOf(String(j, "connection", path), path + "/connection");
        Frame f = FrameOf(c, path);
        const int64_t self = Id(), hinge = Id(), body = Id(), outline = Id(), blocker = Id(), link = Id();
        // The case is 0.1 wider than the opening, so it overlaps each jamb by 0.05.
        const double w = f.width + 0.1, h = 2.3, t = 0.35;
        // The case stands in the study's face of the doorway and swings into the study.
        const double front = -(plan_.wall / 2 + t / 2);
        Json parts = Json::array(
            {{{"id", body},
              {"name", "Body"},
              {"layer", "Door"},
              {"position", Vec(-f.hinge * w / 2, h / 2, front)},  // from the hinge
              {"scale", Vec(w, h, t)},
              {"components",
               Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                            {{"type", "MeshFilter"}, {"mesh", "cube"}},
                            {{"type", "MeshRenderer"}, {"material", "materials/house/bookcase.json"}}})},
              {"children", Json::array({Outline(outline, w, h, t)})}}});
        static const char* kBooks[] = {"materials/house/book_red.json", "materials/house/book_green.json",
                                       "materials/house/book_blue.json"};
        // The books are siblings of the body, so its scale does not distort them. Measured from
        // the hinge they are at 0.25, 0.58 and 0.91, on the face turned away from the wall. Adding
        // the shelf number shifts the colours by one per row: shelf 0 starts with red, shelf 1
        // with green.
        for (int shelf = 0; shelf < 4; ++shelf)
            for (int k = 0; k < 3; ++k)
                parts.push_back({{"id", Id()},
                                 {"name", "Books_" + std::to_string(shelf) + "_" + std::to_string(k)},
                                 {"position", Vec(-f.hinge * (0.25 + k * 0.33), 0.45 + shelf * 0.5,
                                                  front - t / 2 - 0.01)},
                                 {"scale", Vec(0.28, 0.32, 0.04)},
                                 {"components", Cube(kBooks[(shelf + k) % 3])}});
        // Placed relative to the hinge at the case's edge.
        Json hingeObject =
            Swing(hinge, "Hinge", {f.hinge * (w / 2), 0, 0}, -f.hinge * 80.0, 2.0, Json(), Json::array());
        hingeObject["children"] = parts;
        Json triggers = Json::array(
            {{{"gameEventData", "assets/game_events/play_simpler_animation.json"},
              {"objects", Json::array({{{"id", "AnimationObject"}, {"value", hinge}}})},
              {"bools", Json::array({{{"id", "PlayInReverse"}, {"value", false}}})}},
             {{"gameEventData", "assets/game_events/enable_disable_object.json"},
              {"objects", Json::array({{{"id", "Object"}, {"value", blocker}}})},
              {"bools", Json::array({{{"id", "Enable"}, {"value", false}}})}},
             {{"gameEventData", "assets/game_events/fmod_sound_3d.json"},
              {"objects", Json::array({{{"id", "Location"}, {"value", self}}})},
              {"fmodEvents", Json::array({{{"id", "Event"}, {"value", String(j, "sound", path)}}})}}});
        Json passage = {{"type", "Interactable_SecretPassage"},
                        {"_link", link},
                        {"_triggerEventsOnce", true},
                        {"_gameEventTriggers", triggers}};
        Json block = Blocker(f, "PassageBlocker");
        // The event above names this id, so it replaces the one Blocker drew. The replaced number
        // stays unused, a harmless gap in the sequence.
        block["id"] = blocker;
        return InDoorway(
            f, self, "Bookcase_" + c.id, passage, Json::array({outline}),
            Json::array({hingeObject, block,
                         Link(link, f.Local(Point(Field(j, "linkFrom", path), path + "/linkFrom")),
                              f.Local(Point(Field(j, "linkTo", path), path + "/linkTo")), false)}));
    }

    // Builds two leaves that meet in the middle of the doorway. The door starts locked with an
    // inactive link, and its only animation here is the rattle. The ids of the leaves are kept for
    // the lab lock.
    Json LabDoor(const Json& j, const std::string& path) {
        const Connection& c = ConnectionOf(String(j, "connection", path), path + "/connection");
        Frame f = FrameOf(c, path);
        const double leaf = Number(j, "leafWidth", path), h = 2.35, t = 0.08;
        const int64_t self = Id(), leaves = Id(), link = Id();
        Json leafObjects = Json::array();
        Json outlines = Json::array();
        for (int side : {-1, 1}) {
            const int64_t id = Id(), outline = Id();
            outlines.push_back(outline);
            // Local +X runs along the wall; the left leaf is the one at higher z in the world.
            Vec3 centre = f.World(side * leaf / 2, 0, 0);
            // This tells the leaves apart only when the wall runs along z. With the normal along
            // +X, local +X points to lower z, so side -1 is the left leaf. In a wall along x both
            // centres would have the doorway's z, and neither would count as left.
            const bool left = centre[2] > f.at[2];
            (left ? labLeft_ : labRight_) = id;
            leafObjects.push_back(
                {{"id", id},
                 {"name", left ? "DoorLeft" : "DoorRight"},
                 {"layer", "Door"},
                 {"position", Vec(side * leaf / 2, h / 2, 0)},
                 {"scale", Vec(leaf - 0.02, h, t)},
                 {"components",
                  Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                               {{"type", "MeshFilter"}, {"mesh", "cube"}},
                               {{"type", "MeshRenderer"}, {"material", "materials/house/lab_door.json"}}})},
                 {"children", Json::array({Outline(outline, leaf - 0.02, h, t)})}});
        }
        // Both leaves shake together by at most 0.01 along the doorway's normal and return to
        // rest, as the curve ends at 0.
        Json rattle = Curve({{0, 0}, {0.2, 1}, {0.5, -0.6}, {0.8, 0.3}, {1, 0}});
        Json leavesObject = {{"id", leaves},
                             {"name", "Leaves"},
                             {"components", Json::array({{{"type", "SimplerAnimation"},
                                                          {"_space", 1},
                                                          {"_motionType", 0},
                                                          {"_animatePosition", true},
                                                          {"_endingPosition", Vec(0, 0, 0.01)},
                                                          {"_animationLength", wiggleTime_},
                                                          {"_easingCurve", rattle}}})},
                             {"children", leafObjects}};
        Json door = {{"id", Id()},
                     {"type", "Interactable_CinematicLabDoor"},
                     {"_rootObject", self},
                     {"_lockedAtStart", true},
                     {"_wiggleAnimation", leaves},
                     {"_pathfindingLink", link},
                     {"_lockSoundEffect", lockedSound_}};
        return InDoorway(f, self, "LabDoor_" + c.id, door, outlines,
                         Json::array({leavesObject, Blocker(f),
                                      Link(link, f.Local(f.ends[0]), f.Local(f.ends[1]), false)}));
    }

    // Each frame is a solid box aligned with the world axes and given by two opposite corners. The
    // corners may come in either order: from x = 3 to x = 1 gives a centre of 2 and a size of 2.
    // Without a "frames" entry the group is still written, but empty.
    Json Frames() {
        Json list = Json::array();
        if (!d_.contains("frames")) return {{"id", Id()}, {"name", "GateFrames"}, {"children", list}};
        const Json& frames = d_["frames"];
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string path = "/frames/" + std::to_string(i);
            Vec3 a = Point(Field(frames[i], "from", path), path + "/from");
            Vec3 b = Point(Field(frames[i], "to", path), path + "/to");
            list.push_back(
                {{"id", Id()},
                 {"name", String(frames[i], "name", path)},
                 {"layer", "Ground"},
                 {"position", Vec((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2)},
                 {"scale", Vec(std::abs(b[0] - a[0]), std::abs(b[1] - a[1]), std::abs(b[2] - a[2]))},
                 {"components", Json::array({{{"type", "BoxCollider"}, {"size", Vec(1, 1, 1)}},
                                             {{"type", "MeshFilter"}, {"mesh", "cube"}},
                                             {{"type", "MeshRenderer"},
                                              {"material", "materials/house/wall_inner.json"}}})}});
        }
        return {{"id", Id()}, {"name", "GateFrames"}, {"children", list}};
    }

    Json Fixed() {
        const Json& fixed = Field(d_, "fixed", "");
        // All three connections are recorded here, so that Layouts can refuse a door on them.
        for (const char* k : {"frontDoor", "bookcase", "labDoor"})
            fixedConnections_.insert(
                String(Field(fixed, k, "/fixed"), "connection", std::string("/fixed/") + k));
        Json children = Json::array({FrontDoor(Field(fixed, "frontDoor", "/fixed"), "/fixed/frontDoor"),
                                     Bookcase(Field(fixed, "bookcase", "/fixed"), "/fixed/bookcase"),
                                     LabDoor(Field(fixed, "labDoor", "/fixed"), "/fixed/labDoor"), Frames()});
        // Kept as a separate step after the array, because LabDoor has to set labLeft_ and
        // labRight_ before they are passed on.
        children.push_back(LabLock(Field(fixed, "labLock", "/fixed"), "/fixed/labLock", labLeft_, labRight_,
                                   [this] { return Id(); }));
        return {{"id", Id()}, {"name", "Fixed"}, {"children", children}};
    }

    const Plan& plan_;
    const Json& d_;
    Json doorways_ = Json::object();
    // Points into the plan's own list, which must not change while the builder is in use.
    std::map<std::string, const Connection*> connections_;
    // Filled by Fixed and read by Layouts.
    std::set<std::string> fixedConnections_;
    int64_t next_ = 1;
    // Both are 0 until LabDoor has run.
    int64_t labLeft_ = 0, labRight_ = 0;
    double leafThickness_, leafHeight_, swingDegrees_, swingTime_, wiggleDegrees_, wiggleTime_, beyondSwing_,
        margin_;
    std::string doorMaterial_, openSound_, closeSound_, lockedSound_;
    double keypadHeight_, besideLatch_, failWait_;
    std::string alarmSound_, popup_;
    int popupDoors_, popupGroups_;
};

}  // namespace

void AddDoors(const Plan& plan, const Json& description, Json& houseDocument) {
    Builder(plan, description).AddTo(houseDocument);
}

}  // namespace house
