/*
 * Gives the house document its level data: one LevelLayout component on each of the two layout
 * objects, and a Level object that refers to both. Constant tables pair assets with candidate
 * rooms by room id; AddLevel resolves those ids to object ids by searching the document, so the
 * rooms and the layout objects must already be in it. A missing layout group, layout or room ends
 * the run with a PlanError. New ids continue from the document's highest one through a single
 * counter.
 */
#include "level.h"

#include <algorithm>
#include <string>
#include <vector>

#include "emit.h"

namespace house {

namespace {

// One asset with its candidate rooms, roomsA for layout_a and roomsB for layout_b. The strings are
// matched against the `_id` of a Room component, not against object names.
struct Pair {
    const char* asset;
    std::vector<const char*> roomsA;
    std::vector<const char*> roomsB;
};

// The modules the layouts hide (the slime vacuum is the coat cabinet's).
const Pair kTools[] = {
    {"assets/multitool/SlimeLight.json",
     {"1_LivingRoom", "1_DiningRoom", "1_Kitchen"},
     {"1_LivingRoom", "1_Laundry", "2_GuestRoom"}},
    {"assets/multitool/ExHammer.json",
     {"1_Kitchen", "1_Bathroom", "1_Pantry"},
     {"1_DiningRoom", "2_Bathroom", "1_Kitchen"}},
    {"assets/multitool/AtomicPick.json",
     {"1_Study", "2_GuestRoom", "2_KidsRoom"},
     {"1_Kitchen", "1_Pantry", "2_MasterBedroom"}},
    {"assets/multitool/ElectroCutter.json",
     {"1_Laundry", "2_GuestRoom", "2_KidsRoom"},
     {"0_Cellar", "0_Workshop", "2_KidsRoom"}},
};

// Each entry needs both room lists, because the two layouts share this table and differ just in
// the column they read.
const Pair kSlimes[] = {
    {"assets/family/Pippet.json", {"1_LivingRoom", "1_DiningRoom"}, {"1_Laundry", "1_LivingRoom"}},
    {"assets/family/Dorra.json", {"1_Kitchen", "1_Pantry"}, {"2_GuestRoom", "2_Bathroom"}},
    {"assets/family/Bastel.json", {"1_Laundry", "1_Study"}, {"1_Kitchen", "1_Pantry"}},
    {"assets/family/Wuffin.json", {"2_KidsRoom", "2_GuestRoom"}, {"1_Study", "0_Workshop"}},
    {"assets/family/Nubbin.json", {"2_Nursery", "2_MasterBedroom"}, {"2_KidsRoom", "2_Nursery"}},
    {"assets/family/Rulo.json", {"3_Attic", "3_AtticStorage"}, {"0_Boiler", "0_Cellar"}},
    {"assets/family/Jorvi.json", {"0_Boiler", "0_Workshop"}, {"3_Attic", "3_AtticStorage"}},
};

// The notes that back up each code or symbol, and where each layout hides them.
const Pair kHintsA[] = {
    {"templates/house/notes/Note_Pin_0.json", {"1_LivingRoom", "1_Kitchen"}, {}},
    {"templates/house/notes/Note_Pin_1.json", {"2_GuestRoom", "2_Bathroom"}, {}},
    {"templates/house/notes/Note_Pin_2.json", {"1_Bathroom", "1_DiningRoom"}, {}},
    {"templates/house/notes/Note_Pin_3.json", {"2_MasterBedroom", "0_Cellar"}, {}},
    {"templates/house/notes/Note_Pin_4.json", {"0_Corridor", "2_Nursery"}, {}},
    {"templates/house/notes/Note_Sym_0.json", {"2_KidsRoom", "1_Laundry"}, {}},
    {"templates/house/notes/Note_Sym_1.json", {"0_Workshop", "1_Study"}, {}},
    {"templates/house/notes/Note_Joke.json", {"1_Hall", "2_Landing"}, {}},
};
// Kept apart from kHintsA because the layouts use different notes: Sym_0 and Sym_1 there, Sym_2 to
// Sym_4 here. The empty roomsA is not read.
const Pair kHintsB[] = {
    {"templates/house/notes/Note_Pin_0.json", {}, {"1_LivingRoom", "1_DiningRoom"}},
    {"templates/house/notes/Note_Pin_1.json", {}, {"1_Laundry", "2_Bathroom"}},
    {"templates/house/notes/Note_Pin_2.json", {}, {"1_Bathroom", "1_Pantry"}},
    {"templates/house/notes/Note_Pin_3.json", {}, {"2_KidsRoom", "2_MasterBedroom"}},
    {"templates/house/notes/Note_Pin_4.json", {}, {"2_Nursery", "0_Workshop"}},
    {"templates/house/notes/Note_Sym_2.json", {}, {"1_Pantry", "0_Cellar"}},
    {"templates/house/notes/Note_Sym_3.json", {}, {"0_Corridor", "2_KidsRoom"}},
    {"templates/house/notes/Note_Sym_4.json", {}, {"1_Laundry", "2_GuestRoom"}},
    {"templates/house/notes/Note_Joke.json", {}, {"1_Hall", "2_Landing"}},
};

// Bare names; AddLevel adds the folder and the extension.
const char* const kStory[] = {"Story_Diary",   "Story_Photo",     "Story_TapeKitchen",
                              "Story_TapeLab", "Story_Blueprint", "Story_Letter"};
// Order matters: layout_a leaves out the last entry, so a scare appended here would become the one
// it skips.
const char* const kScares[] = {"Scare_JackInTheBox", "Scare_Rat", "Scare_Doll", "Scare_SlimeHand",
                               "Scare_Bats"};

// The object id of the room with this id (the object that carries its `Room`).
int64_t RoomObject(const Json& j, const std::string& id) {
    // Depth-first search: an object's own components are tested before its children, and the first
    // match ends the search.
    if (j.is_object()) {
        if (j.contains("components"))
            for (auto& c : j["components"])
                if (c.value("type", "") == "Room" && c.value("_id", "") == id) return j["id"].get<int64_t>();
        if (j.contains("children"))
            for (auto& ch : j["children"])
                if (int64_t found = RoomObject(ch, id)) return found;
    } else if (j.is_array()) {
        // Lets the caller pass the top-level object list directly.
        for (auto& v : j)
            if (int64_t found = RoomObject(v, id)) return found;
    }
    // Zero means not found, so a room object must have a nonzero id.
    return 0;
}

// Looks at direct children only. The pointer leads into the parent's children array, so adding to
// that array can invalidate it.
Json* Named(Json& parent, const std::string& name) {
    // Without this check, the non-const lookup below would insert an empty "children" entry.
    if (!parent.contains("children")) return nullptr;
    for (auto& c : parent["children"])
        if (c.value("name", "") == name) return &c;
    return nullptr;
}

}  // namespace

void AddLevel(const Plan&, Json& doc) {
    Json& house = doc["objects"][0];
    Json* layouts = Named(house, "Layouts");
    if (!layouts) throw PlanError("/level", "the house has no Layouts group");
    // If the highest id is 500, layout_a's component gets 501, layout_b's 502 and the Level object
    // 503.
    int64_t next = MaxId(doc) + 1;
    auto rooms = [&](const std::vector<const char*>& ids) {
        Json list = Json::array();
        for (auto* id : ids) {
            const int64_t room = RoomObject(doc["objects"], id);
            // A mistyped table entry stops here, with the room id in the error path.
            if (!room) throw PlanError(std::string("/level/") + id, "no such room");
            list.push_back(room);
        }
        return list;
    };
    Json layoutRefs = Json::array();
    for (const char* name : {"layout_a", "layout_b"}) {
        Json* layout = Named(*layouts, name);
        if (!layout) throw PlanError(std::string("/level/") + name, "no such layout");
        const bool a = std::string(name) == "layout_a";
        Json tools = Json::array(), slimes = Json::array(), hints = Json::array();
        Json story = Json::array(), scares = Json::array();
        for (auto& p : kTools)
            tools.push_back({{"moduleData", p.asset}, {"rooms", rooms(a ? p.roomsA : p.roomsB)}});
        for (auto& p : kSlimes)
            slimes.push_back({{"familyMember", p.asset}, {"rooms", rooms(a ? p.roomsA : p.roomsB)}});
        if (a)
            for (auto& p : kHintsA)
                hints.push_back({{"hintPrefab", p.asset}, {"rooms", rooms(p.roomsA)}});
        else
            for (auto& p : kHintsB)
                hints.push_back({{"hintPrefab", p.asset}, {"rooms", rooms(p.roomsB)}});
        // This name hides the layout's name inside the loop only; `_id` below is the layout's
        // again.
        for (auto* name : kStory)
            story.push_back(std::string("templates/house/story/") + name + ".json");
        // layout_b adds the bats.
        for (size_t i = 0; i < std::size(kScares) - (a ? 1 : 0); ++i)
            scares.push_back(std::string("templates/house/scares/") + kScares[i] + ".json");
        // Taken once, because the component and the Level's reference to it must carry the same
        // id.
        const int64_t id = next++;
        // Components already on the layout are kept, and the new one goes after them.
        if (!layout->contains("components")) (*layout)["components"] = Json::array();
        (*layout)["components"].push_back({{"type", "LevelLayout"},
                                           {"id", id},
                                           {"_id", name},
                                           {"_noSlimeChapters", {"assets/chapters/gamemode_presents.json"}},
                                           {"tools", tools},
                                           {"hints", hints},
                                           {"slimes", slimes},
                                           {"storyObjectCount", a ? 4 : 5},
                                           {"storyObjects", story},
                                           {"randomScareObjects", scares}});
        layoutRefs.push_back(id);
    }
    // Added after the loop because growing the house's children can move them, which would leave
    // the layouts pointer dangling.
    house["children"].push_back(
        {{"id", next++},
         {"name", "Level"},
         {"components", Json::array({{{"type", "Level"},
                                      {"_levelLayouts", layoutRefs},
                                      {"_cupcakePrefab", "templates/house/Cupcake.json"},
                                      {"_debug", false},
                                      {"_startPos", "assets/level/StartPos.json"}}})}});
}

}  // namespace house
