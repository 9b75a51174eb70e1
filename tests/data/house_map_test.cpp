// The house the game reads: floors, rooms, connections, vents and the patrol graph of the
// generated "FarmHouse", checked against the plan and the level design's rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ai/house/floor.h"
#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_collider.h"
#include "ai/house/room_connection.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/off_mesh_link.h"
#include "support/engine_fixture.h"
#include "support/farm_house_fixture.h"

namespace {

using engine::Transform;
using quarb_test::WalkingDistance;

// Loads the "FarmHouse" scene beside the plan it was generated from and compares the two through
// RoomNetwork and MonsterPatrolling. SetUp reads the plan and the scene and keeps the floor
// surfaces in plan order; the static helpers turn plan ids, points and transforms into rooms and
// floor indices. The first two tests need the room data alone. The patrol and vent tests call
// BuildMesh first, because they measure walks or sample the navigation mesh.
class HouseMapTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        auto plan = engine::ReadJsonFile(quarb_test::SourceData() / "house" / "plan.json");
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use plan_
        // and house_ without checking them again.
        ASSERT_TRUE(plan.ok()) << plan.error();
        plan_ = std::move(*plan);
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        house_ = *house;
        // Indexed by floor, so the plan must list its floors in the order of
        // RoomNetwork::floors(); the height check in the first test fails if the two differ.
        for (auto& f : plan_["floors"])
            surfaces_.push_back(f["surface"].get<float>());
    }
    // With every door open: their links are the only way through the doorways.
    void BuildMesh() {
        for (auto* root : house_->GetRootGameObjects())
            for (auto* link : root->GetComponentsInChildren<engine::OffMeshLink>(true))
                link->setActivated(true);
        for (auto* s : engine::NavMeshSurface::activeSurfaces()) {
            auto built = s->BuildNavMesh();
            // A failed assertion returns from this helper alone; the calling test goes on, but is
            // marked as failed.
            ASSERT_TRUE(built.ok()) << built.error();
        }
    }
    // Where a connection meets `room`: its doorway, or for a stair, the stair's end on that
    // room's floor.
    glm::vec3 End(const engine::Json& connection, const Room& room) const {
        // For anything but a stair this one point serves both rooms, as it lies in the doorway
        // between them.
        glm::vec3 at = Vec(connection["at"]);
        if (connection["opening"] != "stair") return at;
        for (auto& s : plan_["stairs"]) {
            if (s["connection"] != connection["id"]) continue;
            for (const char* end : {"from", "to"}) {
                glm::vec3 p = Vec(s[end]);
                // A stair's two ends lie on different floors, so the floor under each end, looked
                // up 0.1 m above it, tells which one belongs to the room. If neither matches, the
                // connection's own point is returned below.
                if (RoomNetwork::GetFloor(p + glm::vec3(0, 0.1f, 0)) == FloorIndexOf(room)) return p;
            }
        }
        return at;
    }
    static glm::vec3 Vec(const engine::Json& j) {
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }
    // Finds the room by identity in the floors' lists and not by its position; -1 means that no
    // floor lists it.
    static int FloorIndexOf(const Room& room) {
        auto& floors = RoomNetwork::floors();
        for (size_t i = 0; i < floors.size(); ++i)
            for (auto& r : floors[i]->rooms)
                if (r.get() == &room) return static_cast<int>(i);
        return -1;
    }
    // Returns null for an unknown id, so a caller that dereferences the result relies on the id
    // being in the house.
    static Room* ById(const std::string& id) {
        for (auto& r : RoomNetwork::rooms())
            if (r->id() == id) return r.get();
        return nullptr;
    }
    // Matches the transform itself, not its coordinates, so two points at the same place still
    // resolve to their own rooms.
    static Room* RoomOfPoint(const Transform* t) {
        for (auto& r : RoomNetwork::rooms())
            for (auto& p : r->patrolPositions())
                if (p.get() == t) return r.get();
        return nullptr;
    }
    engine::Json plan_;
    std::vector<float> surfaces_;
    engine::Scene* house_ = nullptr;
};

// Checks 1 and 2 of the level design, and what the generator carried over from the plan.
TEST_F(HouseMapTest, FloorsRoomsAndConnectionsAreAsPlanned) {
    auto& floors = RoomNetwork::floors();
    ASSERT_EQ(floors.size(), 4u);
    std::map<std::string, int> floorOf;
    for (size_t i = 0; i < floors.size(); ++i) {
        // A floor's height lies 1 m below its walking surface: a surface at 3.0 m gives a height
        // of 2.0 m. Code that starts from height has to add that metre back.
        EXPECT_FLOAT_EQ(floors[i]->height, surfaces_[i] - 1.0f) << floors[i]->gameObject()->name();
        // Floor indices rise with height, which the lower-room check further down relies on when
        // it takes the smaller index.
        if (i) {
            EXPECT_GT(floors[i]->height, floors[i - 1]->height);
        }
        // emplace reports false for an id that is already in the map, so this also catches a room
        // listed twice on one floor.
        for (auto& r : floors[i]->rooms)
            EXPECT_TRUE(floorOf.emplace(r->id(), static_cast<int>(i)).second)
                << r->id() << " is on two floors";
    }
    ASSERT_EQ(RoomNetwork::rooms().size(), 25u);
    ASSERT_TRUE(ById("1_Foyer"));
    for (auto& ref : RoomNetwork::rooms()) {
        Room* room = ref.get();
        // Must come before the lookup below, since operator[] would quietly insert floor 0 for a
        // missing room.
        ASSERT_TRUE(floorOf.count(room->id())) << room->id() << " is on no floor";
        // An id starts with its floor's index and an underscore: "2_Landing" gives "2_", which
        // must equal floor 2 plus "_". Two characters suffice while the indices have one digit.
        EXPECT_EQ(room->id().substr(0, 2), std::to_string(floorOf[room->id()]) + "_");
        // Its volume, on "Room", names it.
        auto* box = room->boxCollider();
        ASSERT_TRUE(box) << room->id();
        EXPECT_EQ(box->gameObject()->layer(), engine::Layers::NameToLayer("Room"));
        auto* rc = box->gameObject()->GetComponent<RoomCollider>();
        ASSERT_TRUE(rc) << room->id();
        EXPECT_EQ(rc->room(), room);
        for (auto& other : RoomNetwork::rooms()) {
            if (other.get() == room) continue;
            auto a = box->bounds(), b = other->boxCollider()->bounds();
            // The smaller maximum less the larger minimum is the shared length per axis, negative
            // where the boxes are apart. Boxes share volume when all three are positive. Ranges 0
            // to 5 and 5 to 8 give 0, so rooms that merely touch pass, with 1 mm allowed for
            // rounding.
            glm::vec3 overlap = glm::min(a.max(), b.max()) - glm::max(a.min(), b.min());
            EXPECT_FALSE(overlap.x > 1e-3f && overlap.y > 1e-3f && overlap.z > 1e-3f)
                << room->id() << " overlaps " << other->id();
        }
    }

    ASSERT_EQ(RoomNetwork::connections().size(), 28u);
    // Holds pointers into plan_, so the plan must not be changed while this map is in use.
    std::map<std::string, const engine::Json*> planned;
    for (auto& c : plan_["connections"])
        planned[c["id"]] = &c;
    for (auto& ref : RoomNetwork::connections()) {
        RoomConnection* c = ref.get();
        const std::string id = c->gameObject()->name();
        ASSERT_TRUE(planned.count(id)) << id;
        ASSERT_EQ(c->connectedRooms.size(), 2u) << id;
        for (auto& r : c->connectedRooms) {
            ASSERT_TRUE(r) << id;
            // The link has to hold in both directions: a connection names its two rooms, and each
            // of them lists that connection exactly once.
            auto& list = r->roomConnections();
            EXPECT_EQ(std::count(list.begin(), list.end(), ref), 1) << r->id() << " does not list " << id;
        }
        // These two are the open passages; all other connections must be of type Door, stairs
        // included unless they are one of the two.
        bool hallway = id == "C02" || id == "C19";
        EXPECT_EQ(c->type,
                  hallway ? RoomConnection::ConnectionType::Hallway : RoomConnection::ConnectionType::Door)
            << id;
        ASSERT_TRUE(c->doorSpawnPoint) << id;
        EXPECT_LT(glm::distance(c->doorSpawnPoint->position(), Vec((*planned[id])["at"])), 1e-3f) << id;
        // On the floor of its lower room (a stair belongs to the lower floor).
        int lower = std::min(floorOf[c->connectedRooms[0]->id()], floorOf[c->connectedRooms[1]->id()]);
        auto& onFloor = floors[lower]->connections;
        EXPECT_NE(std::find(onFloor.begin(), onFloor.end(), ref), onFloor.end()) << id;
    }

    // Visibility: the rooms across each connection, both ways, except through the lab door.
    for (auto& ref : RoomNetwork::rooms()) {
        // Sets make the comparison independent of order, but they also hide duplicates; the size
        // check after the comparison brings those to light.
        std::set<std::string> expected, got;
        for (auto& c : ref->roomConnections())
            if (c->gameObject()->name() != "C18") expected.insert(c->GetNextRoom(ref.get())->id());
        for (auto& v : ref->visibleRooms())
            got.insert(v->id());
        EXPECT_EQ(got, expected) << ref->id();
        EXPECT_EQ(got.size(), ref->visibleRooms().size()) << ref->id() << " lists a room twice";
    }
    // The two rooms are on different floors, so this pins down that visibility also crosses
    // storeys.
    EXPECT_TRUE(ById("1_Hall")->visibleRooms().end() != std::find(ById("1_Hall")->visibleRooms().begin(),
                                                                  ById("1_Hall")->visibleRooms().end(),
                                                                  engine::Ref<Room>(ById("2_Landing"))));
    // Together with the comparison above, which leaves C18 out, an empty list also shows that the
    // lab has no other connection.
    EXPECT_TRUE(ById("0_Lab")->visibleRooms().empty());
}

TEST_F(HouseMapTest, APositionResolvesToItsFloorAndRoom) {
    for (auto& ref : RoomNetwork::rooms()) {
        Room* room = ref.get();
        glm::vec3 centre = room->boxCollider()->bounds().center;
        EXPECT_EQ(RoomNetwork::GetRoomFromPosition(centre), room) << room->id();
        // No single floor surface fits this room, so for it the lookup of the box centre above is
        // the whole check.
        if (room->type() == Room::RoomType::SecretPassage) continue;  // it spans two storeys
        int floor = FloorIndexOf(*room);
        float surface = surfaces_[static_cast<size_t>(floor)];
        // Feet, body centre and eyes: one floor, one room.
        for (float up : {0.0f, 0.9f, 1.7f}) {
            glm::vec3 at(centre.x, surface + up, centre.z);
            EXPECT_EQ(RoomNetwork::GetFloor(at), floor) << room->id() << " +" << up;
            EXPECT_EQ(RoomNetwork::GetRoomFromPosition(at), room) << room->id() << " +" << up;
        }
    }
}

// Check 14 of the level design, and the patrol graph's make-up.
TEST_F(HouseMapTest, ThePatrolGraphLinksEveryPointByShortWalks) {
    // The walking distances below are measured on the mesh, so it has to be built before the
    // loops.
    BuildMesh();
    MonsterPatrolling* patrol = MonsterPatrolling::instance();
    ASSERT_TRUE(patrol);
    EXPECT_EQ(patrol->_linkDistance, 4.5f);
    auto& points = patrol->patrolPoints();
    ASSERT_EQ(points.size(), 78u);
    // Direct children ordered by room id, each one a room's patrol position.
    std::string lastRoom;
    for (auto& p : points) {
        ASSERT_EQ(p->parent(), patrol->transform());
        Room* room = RoomOfPoint(p.get());
        ASSERT_TRUE(room) << p->gameObject()->name() << " belongs to no room";
        // Equal ids are allowed because a room may own several points. The floor digit leads the
        // id, so this order also runs floor by floor.
        EXPECT_LE(lastRoom, room->id());
        lastRoom = room->id();
    }
    int pairsChecked = 0;
    for (auto& p : points) {
        auto linked = patrol->GetLinkedPoints(p.get());
        EXPECT_FALSE(linked.empty()) << p->gameObject()->name() << " has no link";
        for (auto* q : linked) {
            // Comparing addresses drops one direction of a mutual link, so a linked pair is walked
            // once and not twice.
            if (q < p.get()) continue;
            float walk = WalkingDistance(p->position(), q->position());
            // The limit is twice the link distance of 4.5 m: two points may be close to each other
            // while the way around a wall between them is long.
            EXPECT_LE(walk, 9.0f) << p->gameObject()->name() << " to " << q->gameObject()->name();
            ++pairsChecked;
        }
    }
    // Guards against a loop that checked next to nothing: there must be more distinct links than
    // there are points.
    EXPECT_GT(pairsChecked, 78);

    // A point 1.5 m (within 2.5 m) inside each side of every doorway but the front and lab doors.
    int doorways = 0;
    for (auto& c : plan_["connections"]) {
        std::string id = c["id"];
        // Leaves 26 of the 28 connections, the number expected after the loop.
        if (id == "C01" || id == "C18") continue;
        ++doorways;
        std::vector<Transform*> sides;
        for (auto& roomId : c["rooms"]) {
            Room* room = ById(roomId);
            glm::vec3 end = End(c, *room);
            // Keeps the nearest of the room's points within 2.5 m of the doorway, or null if there
            // is none.
            Transform* best = nullptr;
            for (auto& p : room->patrolPositions())
                if (glm::distance(p->position(), end) <= 2.5f &&
                    (!best || glm::distance(p->position(), end) < glm::distance(best->position(), end)))
                    best = p.get();
            EXPECT_TRUE(best) << id << ": no patrol point in " << room->id() << " by the doorway";
            // A null is stored as well, so that sides has one slot per room and the test on both
            // slots below stays valid.
            sides.push_back(best);
        }
        // Across a door on one storey the pair is linked.
        if (c["opening"] != "stair" && sides[0] && sides[1]) {
            // Being near the doorway does not imply this: two points at the 2.5 m limit on
            // opposite sides may be 5.0 m apart, more than the 4.5 m a link allows.
            EXPECT_LE(MonsterPatrolling::ScaledDistance(sides[0]->position(), sides[1]->position()), 4.5f)
                << id;
        }
    }
    EXPECT_EQ(doorways, 26);
}

// The vent part of check 15, and the spread of the vents over each floor.
TEST_F(HouseMapTest, VentsLieOnTheMeshSpreadOverEveryFloor) {
    BuildMesh();
    // Collects names, so two vents that share a name count once and the total falls short of 20.
    std::set<std::string> ids;
    std::map<int, std::vector<glm::vec3>> ventsOnFloor;
    for (auto& ref : RoomNetwork::rooms()) {
        Room* room = ref.get();
        // For these rooms the list must be empty, so the loop over vents below has nothing to do.
        if (room->id() == "1_Foyer" || room->id() == "1_SecretPassage" || room->id() == "0_Lab") {
            EXPECT_TRUE(room->ventPositions().empty()) << room->id();
        }
        for (auto& v : room->ventPositions()) {
            ASSERT_TRUE(v) << room->id();
            ids.insert(v->gameObject()->name());
            engine::NavMeshHit hit;
            EXPECT_TRUE(engine::NavMesh::SamplePosition(v->position(), hit, 0.5f))
                << v->gameObject()->name() << " is not within 0.5 m of the mesh";
            // The vent has to lie inside the room that lists it, or it would be counted on the
            // wrong floor below.
            EXPECT_EQ(RoomNetwork::GetRoomFromPosition(v->position()), room) << v->gameObject()->name();
            ventsOnFloor[FloorIndexOf(*room)].push_back(v->position());
        }
    }
    EXPECT_EQ(ids.size(), 20u);
    EXPECT_TRUE(ids.count("V01"));
    // From every patrol point (they cover the open regions) a vent of its floor lies 10 to 20 m
    // away, where the monster comes out.
    for (auto& p : MonsterPatrolling::instance()->patrolPoints()) {
        Room* room = RoomOfPoint(p.get());
        if (room->type() == Room::RoomType::SecretPassage) continue;
        // A floor without vents yields an empty list here, so any_of is false and the expectation
        // fails with the point's name.
        auto& vents = ventsOnFloor[FloorIndexOf(*room)];
        bool some = std::any_of(vents.begin(), vents.end(), [&](const glm::vec3& v) {
            // The straight distance in space, not the walk; both limits count as inside.
            float d = glm::distance(v, p->position());
            return d >= 10.0f && d <= 20.0f;
        });
        EXPECT_TRUE(some) << p->gameObject()->name() << " has no vent 10-20 m away on its floor";
    }
}

}  // namespace
