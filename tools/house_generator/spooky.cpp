/*
 * Turns the described events into objects of the house document, each with a trigger volume,
 * optional scenery and one component that ties them together by id. AddSpookyEvents walks the list
 * and chooses the parent: a door event is built once in each layout, the others once under
 * "Fixed". Builder::Event makes the object and calls Prop and BurstAt for its scenery. New ids
 * come from one counter that starts past the document's largest, so the layouts and their doors
 * must already be in the document. A bad description throws PlanError part way, and events
 * appended before it stay in the document.
 */
#include "spooky.h"

#include <functional>

#include "scare_parts.h"

namespace house {

namespace {

using namespace scare;

// Depth-first search that tests the parent itself before its children, so the first match in
// document order wins. The pointer leads into the document and is null when nothing matches.
Json* FindByName(Json& parent, const std::string& name) {
    if (parent.value("name", "") == name) return &parent;
    if (parent.contains("children"))
        for (auto& c : parent["children"])
            if (Json* f = FindByName(c, name)) return f;
    return nullptr;
}

// Looks at direct children alone and takes an id just when it has to create the object. Later
// events asking for the same name therefore land in the same container instead of making a second
// one.
Json& Child(Json& parent, const std::string& name, Ids& id) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return c;
    parent["children"].push_back({{"id", id()}, {"name", name}, {"children", Json::array()}});
    return parent["children"].back();
}

// A prop at its place; `animated` receives the id of the object whose tween plays.
Json Prop(const std::string& kind, const Vec3& at, double yaw, Ids& id, int64_t& animated,
          const std::string& path) {
    Json parts = Json::array();
    Json root = {{"id", id()}, {"name", kind}, {"position", Vec(at)}, {"rotation", Vec(0, yaw, 0)}};
    // The tween usually sits on the root. The cupboard and the music box overwrite this below with
    // the id of the inner pivot that turns.
    animated = root["id"];
    if (kind == "rocking_chair") {
        // Rocks about its runners: a swing back and forth that dies away.
        root["components"] = Json::array({Tween(
            3.0, Curve({{0, 0}, {0.12, 1}, {0.3, -0.8}, {0.48, 0.6}, {0.66, -0.4}, {0.84, 0.2}, {1, 0}}))});
        root["components"][0]["_animateRotation"] = true;
        // Taken as fractions of this turn, the curve's keys give 14 degrees, then -11.2, 8.4, -5.6
        // and 2.8. The last key is 0, so the chair ends where it began.
        root["components"][0]["_endingRotation"] = Vec(14, 0, 0);
        parts = {Box(id(), "Seat", {0, 0.45, 0}, {0.55, 0.06, 0.5}, "wood_dark"),
                 Box(id(), "Back", {0, 0.85, -0.24}, {0.55, 0.8, 0.05}, "wood_dark"),
                 Box(id(), "RockerLeft", {-0.25, 0.05, 0}, {0.04, 0.06, 0.8}, "wood_dark"),
                 Box(id(), "RockerRight", {0.25, 0.05, 0}, {0.04, 0.06, 0.8}, "wood_dark"),
                 Box(id(), "LegFL", {-0.25, 0.25, 0.2}, {0.04, 0.4, 0.04}, "wood_dark"),
                 Box(id(), "LegFR", {0.25, 0.25, 0.2}, {0.04, 0.4, 0.04}, "wood_dark"),
                 Box(id(), "LegBL", {-0.25, 0.25, -0.2}, {0.04, 0.4, 0.04}, "wood_dark"),
                 Box(id(), "LegBR", {0.25, 0.25, -0.2}, {0.04, 0.4, 0.04}, "wood_dark")};
    } else if (kind == "portrait") {
        // Hangs on the wall (local +Z into the room), falls forward to the floor.
        root["components"] = Json::array({Tween(0.7, Curve({{0, 0}, {0.8, 1.05}, {0.9, 0.97}, {1, 1}}))});
        root["components"][0]["_animatePosition"] = true;
        // The offset is relative, so the hanging height has to be taken off: a portrait at height
        // 1.6 moves by -1.55 and ends at 0.05. The 0.45 forward is half the frame's height of 0.9.
        root["components"][0]["_endingPosition"] = Vec(0, -at[1] + 0.05, 0.45);
        root["components"][0]["_animateRotation"] = true;
        root["components"][0]["_endingRotation"] = Vec(80, 0, 0);
        parts = {Box(id(), "Frame", {0, 0, 0.02}, {0.7, 0.9, 0.04}, "frame_gold"),
                 Box(id(), "Canvas", {0, 0, 0.045}, {0.58, 0.78, 0.01}, "canvas")};
    } else if (kind == "cupboard") {
        // A wall cupboard whose door swings open on its left hinge.
        const int64_t hinge = id();
        // The box is centred half its 0.6 width from the hinge, which puts its left edge on the
        // turning axis. With the hinge at x -0.3 the closed door spans -0.3 to 0.3. Centring it on
        // the hinge would make it spin about its middle.
        Json door = Box(id(), "Door", {0.3, 0, 0}, {0.6, 0.7, 0.03}, "wood_dark");
        Json hingeObject = {
            {"id", hinge},
            {"name", "Hinge"},
            {"position", Vec(-0.3, 0, 0.17)},
            {"components", Json::array({Tween(0.8, Curve({{0, 0}, {0.5, 1.1}, {0.75, 0.95}, {1, 1}}))})},
            {"children", Json::array({door})}};
        hingeObject["components"][0]["_animateRotation"] = true;
        hingeObject["components"][0]["_endingRotation"] = Vec(0, -105, 0);
        // The caller plays the hinge's tween, so the body and plates stay still while the door
        // swings.
        animated = hinge;
        parts = {Box(id(), "Body", {0, 0, 0}, {0.62, 0.72, 0.32}, "wood_dark"),
                 Box(id(), "PlateA", {-0.15, -0.12, 0.05}, {0.22, 0.02, 0.22}, "porcelain"),
                 Box(id(), "PlateB", {0.12, -0.1, 0.05}, {0.22, 0.02, 0.22}, "porcelain"), hingeObject};
    } else if (kind == "music_box") {
        // The lid pivots at the back edge of the box: the board is 0.2 deep and centred 0.1 in
        // front of the pivot at z -0.1, so closed it covers z -0.1 to 0.1. Its tween gets a null
        // curve, for which Tween leaves out the easing field.
        const int64_t lid = id();
        Json lidObject = {
            {"id", lid},
            {"name", "Lid"},
            {"position", Vec(0, 0.5, -0.1)},
            {"components", Json::array({Tween(1.2, Json())})},
            {"children", Json::array({Box(id(), "LidBoard", {0, 0, 0.1}, {0.3, 0.03, 0.2}, "brass")})}};
        lidObject["components"][0]["_animateRotation"] = true;
        lidObject["components"][0]["_endingRotation"] = Vec(-75, 0, 0);
        animated = lid;
        parts = {Box(id(), "Stand", {0, 0.2, 0}, {0.4, 0.4, 0.3}, "wood_dark"),
                 Box(id(), "Box", {0, 0.44, 0}, {0.3, 0.1, 0.2}, "brass"), lidObject,
                 Box(id(), "ToyBox", {0, 0.25, 1.6}, {0.8, 0.5, 0.5}, "toy_blue")};
    } else if (kind == "pipe") {
        parts = {{{"id", id()},
                  {"name", "Pipe"},
                  {"position", Vec(0, 1.3, 0)},
                  {"scale", Vec(0.18, 1.3, 0.18)},
                  {"components", Primitive("cylinder", "materials/spooky/metal.json")}},
                 Box(id(), "Valve", {0, 1.7, -0.15}, {0.12, 0.12, 0.1}, "brass")};
    } else if (kind == "mobile") {
        // Spins once round and a bit, slowing down.
        root["components"] = Json::array({Tween(4.0, Curve({{0, 0}, {0.3, 0.55}, {1, 1}}))});
        root["components"][0]["_animateRotation"] = true;
        // One and a half turns. The key at 0.3 has the value 0.55, so 297 degrees pass in the
        // first 1.2 of the 4 seconds and the other 243 take the remaining 2.8.
        root["components"][0]["_endingRotation"] = Vec(0, 540, 0);
        parts = {Box(id(), "String", {0, 0.4, 0}, {0.01, 0.8, 0.01}, "porcelain"),
                 Box(id(), "Bar", {0, 0, 0}, {0.6, 0.02, 0.02}, "wood_dark"),
                 Box(id(), "StarA", {-0.28, -0.2, 0}, {0.1, 0.1, 0.02}, "frame_gold"),
                 Box(id(), "MoonB", {0.28, -0.25, 0}, {0.1, 0.12, 0.02}, "toy_blue"),
                 Box(id(), "CloudC", {0, -0.15, 0.1}, {0.14, 0.08, 0.02}, "porcelain")};
    } else if (kind == "tank") {
        parts = {{{"id", id()},
                  {"name", "Tank"},
                  {"position", Vec(0, 0.8, 0)},
                  {"scale", Vec(0.8, 0.8, 0.8)},
                  {"components", Primitive("cylinder", "materials/spooky/panel_glow.json")}}};
    } else if (kind == "panel") {
        // Flickers: off and on a few times, ending lit.
        root["components"] = Json::array({Tween(
            0.9, Curve({{0, 0}, {0.1, 1}, {0.25, 0}, {0.35, 1}, {0.5, 1}, {0.6, 0}, {0.8, 1}, {1, 0}}))});
        root["components"][0]["_motionType"] = 1;
        root["components"][0]["_animateScale"] = true;
        root["components"][0]["_startingScale"] = Vec(1, 1, 1);
        // Dark is made by squashing the panel to 2 percent of its height, so the 0.3 light shrinks
        // to 0.006. Curve value 0 is therefore lit and 1 is dark, and the curve must end on 0 to
        // leave the light on.
        root["components"][0]["_endingScale"] = Vec(1, 0.02, 1);
        parts = {Box(id(), "Light", {0, 0, 0.02}, {0.5, 0.3, 0.03}, "panel_glow")};
    } else {
        throw PlanError(path + "/kind", "unknown prop \"" + kind + "\"");
    }
    root["children"] = parts;
    return root;
}

// An object holding a particle burst, pointed up.
Json BurstAt(const std::string& kind, const Vec3& at, int64_t self, const std::string& path) {
    // An unknown name falls through to Sparkle here, so the check that follows has to stay.
    // Burst::Glow cannot be chosen from a description, since "glow" is refused too.
    Burst b = kind == "dust" ? Burst::Dust : kind == "steam" ? Burst::Steam : Burst::Sparkle;
    if (kind != "dust" && kind != "steam" && kind != "sparkle")
        throw PlanError(path + "/kind", "unknown particles \"" + kind + "\"");
    // Dust is pitched the opposite way from steam and sparkle. The id comes from the caller, which
    // also writes it into the component.
    return {{"id", self},
            {"name", "Particles"},
            {"position", Vec(at)},
            {"rotation", Vec(kind == "dust" ? 90 : -90, 0, 0)},
            {"components", Json::array({Particles(b)})}};
}

// Carries what the events share: the id counter and the default volume size. The counter must be
// passed on by reference, because a copy would hand out the same ids twice.
struct Builder {
    const Json& d;
    Ids id;
    Vec3 volumeSize;

    // One event's object: its volume, props and parts, and the component.
    Json Event(const Json& e, const std::string& path, int64_t door = 0, int64_t doorTween = 0) {
        const std::string kind = String(e, "kind", path);
        // An event with id "e4" and name "attic" becomes "e4_attic"; without a name it is just
        // "e4".
        const std::string name =
            String(e, "id", path) + (e.contains("name") ? "_" + String(e, "name", path) : "");
        const Vec3 at = ReadVec(e, "at", path);
        const Vec3 size = e.contains("size") ? ReadVec(e, "size", path) : volumeSize;
        // Both ids are drawn before anything is built because the component names the volume as
        // its trigger. If the counter stands at 500, the event gets 500 and the volume 501, and
        // its parts follow.
        const int64_t self = id(), volume = id();
        Json children = Json::array({Volume(volume, "Volume", at, NumberOr(e, "yaw", 0, path), size)});
        Json c = {{"type", ""}, {"_trigger", volume}};
        // Sounds play at the volume unless a prop takes them over. An animated value of 0 means
        // that no prop was built.
        int64_t soundAt = volume, animated = 0;
        if (e.contains("prop")) {
            const Json& p = e["prop"];
            children.push_back(Prop(String(p, "kind", path + "/prop"), ReadVec(p, "at", path + "/prop"),
                                    NumberOr(p, "yaw", 0, path + "/prop"), id, animated, path + "/prop"));
            // Sounds follow the prop's root, not the part that moves: for a cupboard that is the
            // cupboard, while animated holds the hinge. Door and stay events choose their own
            // sound places below.
            soundAt = children.back()["id"];
        }
        if (kind == "doors") {
            c["type"] = "SpookyEvent_Doors";
            // The door and its tween come from the caller, since their ids differ from layout to
            // layout. Both sound lists are required, though either may be empty, and both play at
            // the door.
            c["_door"] = door;
            c["_animationOnActivate"] = doorTween;
            c["_alternateTriggers"] = Sounds(Field(e, "alternate", path), door, path + "/alternate");
            c["_activateTriggers"] = Sounds(Field(e, "activate", path), door, path + "/activate");
        } else if (kind == "animation" || kind == "particles") {
            Json triggers = Sounds(Field(e, "activate", path), soundAt, path + "/activate");
            if (kind == "animation") {
                c["type"] = "SpookyEvent_AnimationTriggers";
                if (animated) c["_animationOnActivate"] = animated;
                if (e.contains("spawn")) {
                    const Json& s = e["spawn"];
                    // The spawn place is an empty child that the component refers to by id, so it
                    // can be moved like any other object. The template is written through as a
                    // plain string.
                    const int64_t point = id();
                    children.push_back({{"id", point},
                                        {"name", "SpawnPoint"},
                                        {"position", Vec(ReadVec(s, "at", path + "/spawn"))}});
                    c["_spawnPrefab"] = String(s, "template", path + "/spawn");
                    c["_spawnPosition"] = point;
                }
            } else {
                c["type"] = "SpookyEvent_ParticleTriggers";
                const Json& p = Field(e, "particles", path);
                const int64_t burst = id();
                children.push_back(BurstAt(String(p, "kind", path + "/particles"),
                                           ReadVec(p, "at", path + "/particles"), burst,
                                           path + "/particles"));
                c["_particles"] = burst;
                // A prop of a particle scare plays through the animation event.
                if (e.value("playProp", false) && animated) triggers.push_back(PlayAnimation(animated));
            }
            c["_activateTriggers"] = triggers;
        } else if (kind == "stay") {
            c["type"] = "SpookyEvent_StayTrigger";
            const Json& range = Field(e, "cooldown", path);
            if (!range.is_array() || range.size() != 2 || !range[0].is_number() || !range[1].is_number())
                throw PlanError(path + "/cooldown", "expected [min, max] seconds");
            c["_cooldownRange"] = Json::array({range[0], range[1]});
            Json entries = Json::array();
            const Json& list = Field(e, "entries", path);
            if (!list.is_array() || list.empty())
                throw PlanError(path + "/entries", "expected a non-empty list");
            for (size_t i = 0; i < list.size(); ++i) {
                const Json& en = list[i];
                const std::string epath = path + "/entries/" + std::to_string(i);
                // Each entry picks its own sound place: its prop if it has one, otherwise the
                // point in soundAt, otherwise the trigger volume. When both are given, the prop
                // wins and soundAt is ignored.
                int64_t where = volume, anim = 0;
                Json entry = Json::object();
                if (en.contains("prop")) {
                    const Json& p = en["prop"];
                    children.push_back(
                        Prop(String(p, "kind", epath + "/prop"), ReadVec(p, "at", epath + "/prop"),
                             NumberOr(p, "yaw", 0, epath + "/prop"), id, anim, epath + "/prop"));
                    where = children.back()["id"];
                    // Prop fills in anim regardless, but the entry plays the tween just when
                    // asked, so a prop can serve merely as the source of a sound.
                    if (en.value("animate", false)) entry["animationOnActivate"] = anim;
                } else if (en.contains("soundAt")) {
                    where = id();
                    children.push_back({{"id", where},
                                        {"name", "Sound_" + std::to_string(i)},
                                        {"position", Vec(ReadVec(en, "soundAt", epath))}});
                }
                entry["activateTriggers"] = Sounds(Field(en, "sounds", epath), where, epath + "/sounds");
                entries.push_back(entry);
            }
            c["_spookyEvents"] = entries;
        } else {
            throw PlanError(path + "/kind",
                            "expected doors, animation, particles or stay, not \"" + kind + "\"");
        }
        // The chance is required for door, animation and particle events. A stay event has its
        // cooldown range instead, and a chance written there is not read.
        if (kind != "stay") c["_triggerProbability"] = Number(e, "chance", path);
        // The event object has no position of its own, so the places of its volume and props are
        // measured in the frame of its parent.
        return {{"id", self}, {"name", name}, {"components", Json::array({c})}, {"children", children}};
    }
};

}  // namespace

// Adds to the document's first object and never looks for earlier results, so a second call with
// the same description appends the events again.
void AddSpookyEvents(const Plan& plan, const Json& description, Json& houseDocument) {
    (void)plan;
    // With 812 as the largest id in the document, the first new object gets 813. The empty path
    // makes an error read "/volume".
    Builder b{description, Ids{MaxId(houseDocument) + 1}, ReadVec(description, "volume", "")};
    Json& house = houseDocument["objects"][0];
    const Json& events = Field(description, "events", "");
    if (!events.is_array()) throw PlanError("/events", "expected a list of events");
    // Checked before the loop, so a house without layouts is refused even if the description has
    // no door events.
    Json* layouts = FindByName(house, "Layouts");
    if (!layouts) throw PlanError("/events", "the house has no layouts");
    for (size_t i = 0; i < events.size(); ++i) {
        const Json& e = events[i];
        const std::string path = "/events/" + std::to_string(i);
        if (String(e, "kind", path) != "doors") {
            Child(Child(house, "Fixed", b.id), "Spooky", b.id)["children"].push_back(b.Event(e, path));
            continue;
        }
        const std::string cid = String(e, "door", path);
        // With two layouts one door event yields two objects, each with its own ids and its own
        // layout's door. The door must exist in each of them, or the event is refused with the
        // layout's name.
        for (auto& layout : (*layouts)["children"]) {
            // The search starts at the layout because the same door name is expected in its
            // siblings. Starting at the house would return the first layout's door each time.
            Json* door = FindByName(layout, "Door_" + cid);
            if (!door)
                throw PlanError(path + "/door", "no door at " + cid + " in " + layout.value("name", ""));
            Json* wiggle = FindByName(*door, "Wiggle");
            if (!wiggle) throw PlanError(path + "/door", "the door at " + cid + " has no wiggle");
            Child(layout, "Spooky", b.id)["children"].push_back(
                b.Event(e, path, (*door)["id"], (*wiggle)["id"]));
        }
    }
}

}  // namespace house
