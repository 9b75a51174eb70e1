// The room-graph searches over five rooms: Start sees Near and Hall; Near leads on, behind a
// door, to Far; Hall leads to Vented and to the secret Passage.
//
//   Passage(secret) - Hall(hallway) - Start - [door] - Near - Far
//                      |
//                     Vented (has a vent)
#include "ai/house/room.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "ai/house/room_connection.h"
#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "support/engine_fixture.h"
#include "world/doors/interactable_door.h"

namespace {

// Builds a small graph of linked rooms and checks the searches that walk it: by sight, by vents,
// by type, at random, and past a locked door. `Connect` puts one shared connection into both
// rooms' lists, and the order of those calls decides which neighbour a search meets first. The
// random generator is seeded with a fixed value, so picks repeat from run to run. Messages are
// captured to show which rooms a search looked at.
class RoomTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        for (const char* id : {"Start", "Near", "Far", "Hall", "Vented", "Passage"}) {
            auto* r = engine::GameObject::Create(id)->AddComponent<Room>();
            r->_id = id;
            rooms[id] = r;
        }
        rooms["Hall"]->_type = Room::RoomType::Hallway;
        rooms["Passage"]->_type = Room::RoomType::SecretPassage;
        // A live transform in this list is what makes a room count as having a vent.
        rooms["Vented"]->_ventPositions.push_back(engine::GameObject::Create("Vent")->transform());
        door = engine::GameObject::Create("Door")->AddComponent<Interactable_Door>();
        // Start is joined to Near before Hall, so lists of Start's neighbours read Near, then
        // Hall.
        Connect("Start", "Near", door);
        Connect("Start", "Hall");
        Connect("Near", "Far");
        Connect("Hall", "Vented");
        Connect("Hall", "Passage");
        // Set for Start alone; the rooms further on are therefore out of its sight.
        rooms["Start"]->_visibleRooms = {rooms["Near"], rooms["Hall"]};
        engine::Random::InitState(7);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
    // Both rooms hold the same connection, so locking its door blocks the way from either side.
    // Without a door the way is open.
    RoomConnection* Connect(const char* a, const char* b, Interactable* door = nullptr) {
        auto* c = engine::GameObject::Create(std::string(a) + "-" + b)->AddComponent<RoomConnection>();
        c->connectedRooms = {rooms[a], rooms[b]};
        c->doorInteractable = door;
        rooms[a]->_roomConnections.push_back(c);
        rooms[b]->_roomConnections.push_back(c);
        return c;
    }
    static std::vector<std::string> Ids(const std::vector<Room*>& list) {
        std::vector<std::string> ids;
        for (auto* r : list)
            ids.push_back(r->id());
        return ids;
    }
    std::map<std::string, Room*> rooms;
    Interactable_Door* door = nullptr;
};

TEST_F(RoomTest, ALockedDoorBlocksAndUnlockingPassesAtOnce) {
    Room* start = rooms["Start"];
    EXPECT_EQ(Ids(start->GetAvailableRooms(nullptr)), (std::vector<std::string>{"Near", "Hall"}));
    door->Lock();
    EXPECT_EQ(Ids(start->GetAvailableRooms(nullptr)), (std::vector<std::string>{"Hall"}));
    // Near is behind the lock and Hall is of type Hallway, so the first match for type Room is
    // Vented, one step further on.
    EXPECT_EQ(start->SearchForRoom(nullptr, false, false, true, Room::RoomType::Room)->id(), "Vented");
    // Nothing is rebuilt and no frame passes: the lock is read when the rooms are asked for.
    door->Unlock();
    EXPECT_EQ(Ids(start->GetAvailableRooms(nullptr)), (std::vector<std::string>{"Near", "Hall"}));
}

TEST_F(RoomTest, TheLastEnabledTestOfASearchDecides) {
    Room* start = rooms["Start"];
    struct Case {
        const char* name;
        bool visibility, vents, type;
        Room::RoomType checkType;
        const char* found;
    };
    // The tests overrule one another instead of adding up. With vents and type both on, Vented is
    // passed over despite its vent, and Passage is taken although it has none. With visibility
    // alone, Near and Hall are in sight, and Far is met through Near before the rooms behind Hall.
    const Case cases[] = {
        // Hall is in sight, and still found: its type alone decides.
        {"visibility and type", true, false, true, Room::RoomType::Hallway, "Hall"},
        {"visibility", true, false, false, Room::RoomType::Room, "Far"},
        {"vents", false, true, false, Room::RoomType::Room, "Vented"},
        {"vents, then type", false, true, true, Room::RoomType::SecretPassage, "Passage"},
    };
    for (const auto& c : cases) {
        engine::Log::ClearCapture();
        Room* found = start->SearchForRoom(nullptr, c.visibility, c.vents, c.type, c.checkType);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->id(), c.found) << c.name;
        EXPECT_TRUE(engine::Log::CapturedContains(std::string("Found room: ") + c.found)) << c.name;
        // Whatever the tests are, the walk starts with Start's first connection.
        EXPECT_TRUE(engine::Log::CapturedContains("Checking Near from Start")) << c.name;
    }
}

TEST_F(RoomTest, ASearchWithoutAMatchPicksAVisitedRoom) {
    door->Lock();
    // With no test switched on nothing can match, so the search falls back to a random room among
    // those it visited, Start included. The locked door keeps Near and Far out of that set.
    Room* found = rooms["Start"]->SearchForRoom(nullptr, false, false, false, Room::RoomType::Room);
    std::set<std::string> reachable{"Start", "Hall", "Vented", "Passage"};
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(reachable.count(found->id())) << found->id();
    EXPECT_TRUE(engine::Log::CapturedContains("Random selection: " + found->id()));
    EXPECT_FALSE(engine::Log::CapturedContains("Checking Near"));
}

TEST_F(RoomTest, OutOfSightMeansNotAmongTheVisibleRooms) {
    Room* start = rooms["Start"];
    EXPECT_FALSE(start->IsRoomOutOfSight(rooms["Near"]));
    EXPECT_TRUE(start->IsRoomOutOfSight(rooms["Far"]));
    EXPECT_EQ(start->GetRoomOutOfSight(nullptr)->id(), "Far");
    // The pick is random, so many seeds are tried. Start itself is an accepted answer; its two
    // visible rooms are not.
    for (int seed = 0; seed < 40; ++seed) {
        engine::Random::InitState(static_cast<uint32_t>(seed));
        Room* r = start->GetRandomRoomOutOfSight(nullptr, false, 4);
        EXPECT_TRUE(r == start || start->IsRoomOutOfSight(r)) << r->id() << " is in sight";
    }
}

TEST_F(RoomTest, ARoomWithNoWayOnStaysWhereItIs) {
    Room* passage = rooms["Passage"];
    // The flag does not keep a monster in the secret passage: leaving it for Hall still works,
    // while entering it from Hall is ruled out below.
    EXPECT_EQ(passage->GetRandomNextRoom(nullptr, true)->id(), "Hall");
    // If Passage were one of three equal picks, ten draws would all miss it with a chance of
    // (2/3)^10, under 2 percent.
    for (int i = 0; i < 10; ++i)
        EXPECT_NE(rooms["Hall"]->GetRandomNextRoom(nullptr, true), passage);
    // Near behind a locked door, without its way on to Far.
    door->Lock();
    Room* near = rooms["Near"];
    // Near got its connection to Far last, so this removes that one and leaves just the locked
    // door to Start.
    near->_roomConnections.pop_back();
    // The answer is the room itself rather than null, so a caller still has a room to go to.
    EXPECT_EQ(near->GetRandomNextRoom(nullptr, false), near);
    EXPECT_TRUE(engine::Log::CapturedContains("Near: no passable neighbouring room, staying here"));
}

TEST_F(RoomTest, TheNextRoomOfAConnection) {
    auto* c = engine::GameObject::Create("C")->AddComponent<RoomConnection>();
    Room* a = rooms["Start"];
    Room* b = rooms["Near"];
    struct Case {
        std::vector<engine::Ref<Room>> connected;
        Room* asked;
        Room* expected;
    };
    // With three rooms the last one that is not the asking room wins. When there is no other room,
    // or none at all, the asking room comes back.
    const Case cases[] = {
        {{a, b}, a, b}, {{a, b}, b, a}, {{a, b, rooms["Far"]}, a, rooms["Far"]},  // the last other room
        {{a}, a, a},    {{}, a, a},
    };
    for (const auto& k : cases) {
        c->connectedRooms = k.connected;
        EXPECT_EQ(c->GetNextRoom(k.asked), k.expected);
    }
}

TEST_F(RoomTest, VentsCountOnlyWhenTheyExist) {
    EXPECT_TRUE(rooms["Start"]->DoesRoomHaveVent(rooms["Vented"]));
    EXPECT_FALSE(rooms["Start"]->DoesRoomHaveVent(rooms["Far"]));
    // The list itself is not edited, so it is the destroyed object behind the entry that stops the
    // vent from counting. The question is put to Start, which has no vents: the argument decides,
    // not the room asked.
    engine::Object::DestroyImmediate(rooms["Vented"]->_ventPositions.front()->gameObject());
    EXPECT_FALSE(rooms["Start"]->DoesRoomHaveVent(rooms["Vented"]));
}

}  // namespace
