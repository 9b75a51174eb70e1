// Every run of the furnished house can be finished: the real draws of `LevelLayout::SpawnItems`
// for 1,000 seeds of each layout, played as a graph from the foyer with the slime vacuum. A door
// opens once what it needs lies in the rooms reached so far (a code from its note, or from its
// slime-light message once the slime light is held); every family member's room and the lab's
// anteroom must be reached.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "actors/family/family_member_data.h"
#include "actors/multitool/multi_tool_module_data.h"
#include "ai/house/room.h"
#include "ai/house/room_connection.h"
#include "ai/house/room_network.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "support/farm_house_fixture.h"
#include "world/doors/interactable_door.h"
#include "world/doors/interactable_keypad.h"
#include "world/interactables/interactable_searchable.h"
#include "world/level/level_layout.h"
#include "world/module_objects/module_object_slime_light.h"

namespace {

// A SlimeVac, Hammer or Pick door needs just that module in hand and a Code door just its number,
// while a Wire door needs both the ElectroCutter and its number.
enum class Need { None, SlimeVac, Hammer, Pick, Code, Wire };

// `connection` is the name of the connection's game object, and the lock objects of a layout are
// named after it, such as "Door_C07" or "Keypad_C07_A".
struct Door {
    const char* connection;
    Need need;
    // Stays -1 for needs without a number. Doors may share one: in layout_a C14 and C28 both take
    // code 4, so learning it opens both.
    int number = -1;  // the code or wire door number
};

// The doors of each layout, and what opens them.
const std::map<std::string, std::vector<Door>> kDoors = {
    {"layout_a",
     {{"C03", Need::None},    {"C04", Need::None},     {"C05", Need::None},    {"C06", Need::SlimeVac},
      {"C07", Need::Code, 2}, {"C08", Need::Code, 0},  {"C09", Need::None},    {"C11", Need::Hammer},
      {"C12", Need::Wire, 0}, {"C13", Need::Wire, 1},  {"C14", Need::Code, 4}, {"C15", Need::None},
      {"C16", Need::Pick},    {"C17", Need::SlimeVac}, {"C20", Need::Code, 1}, {"C21", Need::None},
      {"C22", Need::None},    {"C23", Need::Hammer},   {"C24", Need::Pick},    {"C25", Need::Pick},
      {"C26", Need::None},    {"C27", Need::Code, 3},  {"C28", Need::Code, 4}}},
    {"layout_b",
     {{"C03", Need::None},    {"C04", Need::Hammer},  {"C05", Need::SlimeVac}, {"C06", Need::Code, 0},
      {"C07", Need::None},    {"C08", Need::Pick},    {"C09", Need::None},     {"C11", Need::None},
      {"C12", Need::Code, 1}, {"C13", Need::None},    {"C14", Need::Wire, 2},  {"C15", Need::Code, 1},
      {"C16", Need::Hammer},  {"C17", Need::Wire, 3}, {"C20", Need::SlimeVac}, {"C21", Need::None},
      {"C22", Need::Code, 2}, {"C23", Need::None},    {"C24", Need::Code, 3},  {"C25", Need::Wire, 4},
      {"C26", Need::Pick},    {"C27", Need::Pick},    {"C28", Need::Code, 4}}},
};
// Doors of both layouts: the front door's slimes; doorless ways and the bookcase always open.
const std::vector<Door> kFixed = {
    {"C01", Need::SlimeVac}, {"C02", Need::None}, {"C10", Need::None}, {"C19", Need::None}};

// The modules whose puzzles are not in the house yet stand in as test pickups in the rooms
// the level design gives them.
struct StandIn {
    // Compared with the ids of the tools a layout already has, and also made part of the pickup
    // path that the walk through the house searches for.
    const char* id;
    std::vector<const char*> roomsA, roomsB;
};
const StandIn kStandIns[] = {
    {"AtomicPick", {"1_Study", "2_GuestRoom", "2_KidsRoom"}, {"1_Kitchen", "1_Pantry", "2_MasterBedroom"}},
    {"ElectroCutter", {"1_Laundry", "2_GuestRoom", "2_KidsRoom"}, {"0_Cellar", "0_Workshop", "2_KidsRoom"}},
};

// A slime-light message and the room it can be read in. `type` is later used as a number beside
// the notes, so it must agree with them: 0 for what opens Code doors, 1 for Wire doors.
struct Message {
    HiddenMessageType type;
    int number;
    std::string room;
};

// SetUp indexes the loaded house by name, the two StandIn methods complete a layout, and Draw
// plays one seed on it. The containers hold plain pointers into the house, which must stay loaded
// while they are used.
class SolvabilityTest : public quarb_test::FarmHouseTest {
  protected:
    void SetUp() override {
        FarmHouseTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so without this check
        // the code below would go on with a house that may not have loaded.
        if (HasFatalFailure()) return;
        for (auto& ref : RoomNetwork::rooms()) {
            rooms[ref->id()] = ref.get();
            for (auto& s : ref->searchables())
                searchables.push_back(s.get());
        }
        for (auto* c : root->GetComponentsInChildren<RoomConnection>(true))
            connections[c->gameObject()->name()] = c;
    }

    // Test templates for any family member without a template of its own; no shades markers.
    void StandInMembers(LevelLayout* layout) {
        for (auto& pair : layout->slimes) {
            auto* member = pair.familyMember.get();
            ASSERT_NE(member, nullptr);
            // An existing template is kept. The path made here contains "Member_", the text by
            // which the test counts members, and a member that the second layout shares already
            // has its template by then.
            if (!member->prefab)
                member->prefab = eng().assets().AddTemplate(
                    "templates/test/Member_" + member->id + ".json",
                    engine::Json::parse(R"({"objects": [{"id": 1, "name": "Member"}]})"));
            member->highlightPrefab = nullptr;
        }
    }
    void StandInModules(LevelLayout* layout, bool a) {
        for (auto& s : kStandIns) {
            // A layout that already offers this module keeps its own entry. Tool entries without a
            // module are passed over.
            const bool present = std::any_of(layout->tools.begin(), layout->tools.end(), [&](auto& p) {
                return p.moduleData && p.moduleData->id == s.id;
            });
            if (present) continue;
            const std::string path = std::string("assets/test/") + s.id + ".json";
            // The second layout finds the asset registered for the first, so the same path is not
            // added twice.
            auto* data = static_cast<MultiToolModuleData*>(eng().assets().Find(path));
            if (!data) {
                data = static_cast<MultiToolModuleData*>(
                    eng().assets().Add(std::make_unique<MultiToolModuleData>(), path));
                data->id = s.id;
                data->pickupPrefab = eng().assets().AddTemplate(
                    std::string("templates/test/Pickup_") + s.id + ".json",
                    engine::Json::parse(R"({"objects": [{"id": 1, "name": "Pickup"}]})"));
            }
            LevelLayout::RoomToolPair pair;
            pair.moduleData = data;
            // `at` throws for a room id the house does not have, which turns a misspelt table
            // entry into a test failure.
            for (auto* id : a ? s.roomsA : s.roomsB)
                pair.rooms.emplace_back(rooms.at(id));
            layout->tools.push_back(pair);
        }
    }

    // The content of every searchable after one run's draws, by room.
    std::multimap<std::string, std::string> Draw(LevelLayout* layout, uint32_t seed,
                                                 const std::vector<engine::Ref<engine::Template>>& story) {
        // Puts back each searchable's starting content instead of emptying it, so items that
        // belong to the house itself, such as the coat cabinet's vacuum, are there for each seed.
        for (auto* s : searchables)
            s->SetSpawnPrefab(s->_defaultSpawnPrefab.get());
        // SpawnItems takes the templates it draws out of this list, so it is refilled for each
        // seed; otherwise later seeds would have fewer to place.
        layout->storyObjects = story;
        engine::Random::InitState(seed);
        layout->SpawnItems();
        // A multimap because one room can hold several items. Searchables without content leave no
        // entry.
        std::multimap<std::string, std::string> content;
        for (auto& [id, room] : rooms)
            for (auto& s : room->searchables())
                if (auto* t = s->spawnPrefab()) content.emplace(id, t->path());
        return content;
    }

    std::map<std::string, Room*> rooms;
    std::map<std::string, RoomConnection*> connections;
    std::vector<Interactable_Searchable*> searchables;
};

bool Contains(const std::string& path, const std::string& part) {
    return path.find(part) != std::string::npos;
}

// Works through each layout in three steps: check the door table against the scene, collect the
// hidden messages, then walk the house for each seed. The check comes first because the walk goes
// by the table and not by the lock objects.
TEST_F(SolvabilityTest, EveryDrawOfBothLayoutsCanBeFinished) {
    auto layouts = root->GetComponentsInChildren<LevelLayout>(true);
    ASSERT_EQ(layouts.size(), 2u);
    for (auto* layout : layouts) {
        const bool a = layout->id() == "layout_a";
        SCOPED_TRACE(layout->id());
        StandInMembers(layout);
        StandInModules(layout, a);
        // The lock objects agree with the table: keypads with their code, boards, slime locks,
        // and a door locked at start exactly where something must open it.
        std::vector<Door> doors = kDoors.at(layout->id());
        for (auto& d : doors) {
            const std::string conn = d.connection;
            // Searches direct children only and gives null when none has the name. The cast on the
            // null gives both returns the same type, which the deduced return type requires.
            const auto inLayout = [&](const std::string& name) {
                for (auto& ch : layout->transform()->children())
                    if (ch->gameObject()->name() == name) return ch->gameObject();
                return static_cast<engine::GameObject*>(nullptr);
            };
            auto* own = inLayout("Door_" + conn);
            if (!own) {
                // C11 in layout_b is the one way allowed to have no door object. Its need is None,
                // so there is no lock to compare.
                EXPECT_TRUE(conn == "C11" && !a) << conn << " has no door";
                continue;
            }
            EXPECT_EQ(own->GetComponent<Interactable_Door>()->_lockedAtStart, d.need != Need::None) << conn;
            if (d.need == Need::Code) {
                auto* keypad = inLayout("Keypad_" + conn + "_A");
                ASSERT_NE(keypad, nullptr) << conn;
                EXPECT_EQ(keypad->GetComponent<Interactable_Keypad>()->doorNumber(), d.number) << conn;
            }
            if (d.need == Need::Hammer) {
                EXPECT_NE(inLayout(conn + "_Boards"), nullptr) << conn;
            }
            if (d.need == Need::SlimeVac) {
                EXPECT_NE(inLayout(conn + "_SlimeLock"), nullptr) << conn;
            }
        }
        // Joined after the checks, so the lookup of lock objects is not applied to these ways, yet
        // the walk can use them.
        doors.insert(doors.end(), kFixed.begin(), kFixed.end());
        std::vector<Message> messages;
        for (auto* m : layout->gameObject()->GetComponentsInChildren<ModuleObject_SlimeLight>(true)) {
            // The room follows from where the message stands. One outside the rooms fails here,
            // since the walk could never count it as reached.
            auto* room = RoomNetwork::GetRoomFromPosition(m->transform()->position());
            ASSERT_NE(room, nullptr) << m->gameObject()->name();
            messages.push_back({m->_messageType, m->_doorIndex, room->id()});
        }
        // Copied before the first Draw, which takes templates out of the layout's own list.
        const auto story = layout->storyObjects;
        for (uint32_t seed = 1; seed <= 1000; ++seed) {
            const auto content = Draw(layout, seed, story);
            int modules = 0, notes = 0, members = 0;
            std::set<std::string> memberRooms;
            // A draw is kept as template paths, so kinds are told apart by the text in them. A
            // member is either a test template ("Member_") or one under templates/family/.
            for (auto& [room, path] : content) {
                if (Contains(path, "Pickup_")) ++modules;
                if (Contains(path, "/notes/")) ++notes;
                if (Contains(path, "Member_") || Contains(path, "templates/family/")) {
                    ++members;
                    memberRooms.insert(room);
                }
            }
            // The coat cabinet's vacuum, and the four modules the layouts hide.
            ASSERT_EQ(modules, 5) << "seed " << seed;
            ASSERT_EQ(notes, a ? 8 : 9) << "seed " << seed;
            // The totals back up the reachability checks: a member that found no searchable would
            // leave no room to check, and the run would pass unnoticed.
            ASSERT_EQ(members, 7) << "seed " << seed;

            std::set<std::string> reached = {"1_Foyer"};
            // Repeats until a whole pass opens nothing. A pass gathers what the reached rooms hold
            // and then tries the doors, so items in a room opened midway count from the next pass.
            // Rooms are never taken out again, so the loop must end.
            for (bool grew = true; grew;) {
                grew = false;
                // Gathered afresh in each pass. Nothing is used up and the reached rooms only
                // grow, so whatever was held or known before is found again.
                std::set<std::string> held;
                std::set<std::pair<int, int>> known;  // (message type, number)
                for (auto& [room, path] : content)
                    if (reached.count(room)) {
                        for (const char* m :
                             {"SlimeVac", "SlimeLight", "ExHammer", "AtomicPick", "ElectroCutter"})
                            if (Contains(path, std::string("Pickup_") + m)) held.insert(m);
                        // Covers the door numbers 0 to 4 of the tables. The match is on part of
                        // the path and relies on single digits: "Note_Pin_1" would also be found
                        // in "Note_Pin_10".
                        for (int k = 0; k < 5; ++k) {
                            if (Contains(path, "Note_Pin_" + std::to_string(k))) known.insert({0, k});
                            if (Contains(path, "Note_Sym_" + std::to_string(k))) known.insert({1, k});
                        }
                    }
                // Messages in rooms passed before the slime light was found count as well, because
                // the whole list is tested again in each pass.
                if (held.count("SlimeLight"))
                    for (auto& m : messages)
                        if (reached.count(m.room)) known.insert({static_cast<int>(m.type), m.number});
                for (auto& d : doors) {
                    auto* c = connections.at(d.connection);
                    const std::string r0 = c->connectedRooms[0]->id(), r1 = c->connectedRooms[1]->id();
                    // Each count is 0 or 1, so equal counts mean that both sides are reached or
                    // neither is. Only a door on the edge of the reached rooms can add one.
                    if (reached.count(r0) == reached.count(r1)) continue;
                    bool open = false;
                    switch (d.need) {
                        case Need::None:
                            open = true;
                            break;
                        case Need::SlimeVac:
                            open = held.count("SlimeVac") > 0;
                            break;
                        case Need::Hammer:
                            open = held.count("ExHammer") > 0;
                            break;
                        case Need::Pick:
                            open = held.count("AtomicPick") > 0;
                            break;
                        case Need::Code:
                            open = known.count({0, d.number}) > 0;
                            break;
                        case Need::Wire:
                            // C12 in layout_a needs the cutter and the pair {1, 0}; knowing code
                            // 0, which is {0, 0}, does not help.
                            open = held.count("ElectroCutter") && known.count({1, d.number});
                            break;
                    }
                    if (!open) continue;
                    // One of the two is already in the set, where inserting it changes nothing, so
                    // there is no need to work out which side is new.
                    reached.insert(r0);
                    reached.insert(r1);
                    grew = true;
                }
            }
            for (auto& room : memberRooms)
                ASSERT_TRUE(reached.count(room))
                    << "seed " << seed << ": a family member in " << room << " cannot be reached";
            ASSERT_TRUE(reached.count("0_LabAnteroom")) << "seed " << seed << ": the lab cannot be reached";
        }
    }
}

}  // namespace
