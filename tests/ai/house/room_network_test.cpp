// The floor and room lookups, and the registry's life with its scene.
#include "ai/house/room_network.h"

#include <gtest/gtest.h>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "ai/house/floor.h"
#include "ai/house/monster_patrolling.h"
#include "ai/house/room.h"
#include "ai/house/room_collider.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace {

// Checks how a position is turned into a floor index or a room, and that the static registry
// follows the network that published last and empties with its scene. Floor tests build a
// `RoomNetwork` asleep, adjust it and wake it with `Publish`; room tests instead lay trigger boxes
// on the "Room" layer and query physics. Log capture runs for the whole of each test, because
// several results are checked by their messages as well.
class RoomNetworkTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::PhysicsWorld::Get();
        scene = scenes().CreateScene("House");
        scenes().SetActiveScene(scene);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
    // A network over floors at these heights, asleep until `Publish`.
    RoomNetwork* Network(std::vector<float> heights) {
        auto* go = engine::GameObject::Create("Rooms");
        // The network sleeps while its floors are filled in, which lets a test still blank out
        // entries or add rooms before the registry reads them.
        go->SetActive(false);
        auto* net = go->AddComponent<RoomNetwork>();
        for (float h : heights) {
            auto* f = engine::GameObject::Create("Floor")->AddComponent<Floor>();
            f->height = h;
            net->_floors.push_back(f);
        }
        return net;
    }
    // Waking the object is what fills the static registry, so changes to floors or rooms belong
    // before this call.
    static RoomNetwork* Publish(RoomNetwork* net) {
        net->gameObject()->SetActive(true);
        return net;
    }
    // A "Room" volume; with `room` set it carries a RoomCollider naming it.
    engine::BoxCollider* Volume(const char* name, glm::vec3 centre, glm::vec3 size, Room* room) {
        auto* go = engine::GameObject::Create(name);
        // The room lookups work on this layer. The size is the full extent: a centre of -2 with a
        // size of 4 covers x from -4 to 0.
        go->setLayer(engine::Layers::NameToLayer("Room"));
        go->transform()->setPosition(centre);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(true);
        // A volume made without a room still counts as a physics hit but has no room to give.
        if (room) go->AddComponent<RoomCollider>()->_room = room;
        return box;
    }
    Room* MakeRoom(const char* id) {
        auto* r = engine::GameObject::Create(id)->AddComponent<Room>();
        r->_id = id;
        return r;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(RoomNetworkTest, APositionIsOnTheLastFloorStrictlyBelowIt) {
    struct Case {
        std::vector<float> heights;
        float y;
        int floor;
    };
    // At exactly 3.0 the floor at 3 is not strictly below, so the answer stays 0, and 3.01 gives
    // 1. A position under the lowest floor, or a network without floors, also gives 0.
    const Case cases[] = {
        {{0, 3}, 3.0f, 0}, {{0, 3}, 3.01f, 1}, {{0, 3}, -5.0f, 0},
        {{0, 3}, 0.5f, 0}, {{0, 3}, 40.0f, 1}, {{}, 2.0f, 0},
    };
    for (const auto& c : cases) {
        auto* net = Publish(Network(c.heights));
        EXPECT_EQ(RoomNetwork::GetFloor({0, c.y, 0}), c.floor)
            << c.y << " over " << c.heights.size() << " floors";
        engine::Object::DestroyImmediate(net->gameObject());
    }
}

TEST_F(RoomNetworkTest, TheRegistryHoldsTheLastHouseUntilItsSceneIsGone) {
    // A first house with one floor, which the second must replace: the count below is 2, not 3.
    Publish(Network({0}));
    auto* net = Network({-1, 2.2f, 5.4f});
    Room* foyer = MakeRoom("1_Foyer");
    Room* landing = MakeRoom("2_Landing");
    net->_floors[1] = nullptr;  // missing entries are skipped
    // A null room is skipped like a null floor, and the rooms come out as one list in floor order.
    net->_floors[0]->rooms = {foyer, nullptr};
    net->_floors[2]->rooms = {landing};
    Publish(net);
    ASSERT_EQ(RoomNetwork::floors().size(), 2u);
    EXPECT_EQ(RoomNetwork::rooms(), (std::vector<engine::Ref<Room>>{foyer, landing}));
    // With the null floor dropped, the floor at 5.4 moves from index 2 to index 1, and indices
    // from `GetFloor` refer to that shortened list.
    EXPECT_EQ(RoomNetwork::GetFloor({0, 6, 0}), 1);
    auto* patrol = engine::GameObject::Create("Patrol")->AddComponent<MonsterPatrolling>();
    EXPECT_EQ(MonsterPatrolling::instance(), patrol);

    // The registry is static and would outlive the scene's objects, so unloading has to empty it.
    // The same height that gave floor 1 above then gives 0.
    scenes().UnloadSceneNow(scene);
    EXPECT_TRUE(RoomNetwork::floors().empty());
    EXPECT_TRUE(RoomNetwork::rooms().empty());
    EXPECT_TRUE(RoomNetwork::connections().empty());
    EXPECT_EQ(RoomNetwork::GetFloor({0, 6, 0}), 0);
    EXPECT_EQ(MonsterPatrolling::instance(), nullptr);
}

TEST_F(RoomNetworkTest, APositionsRoomIsTheFirstVolumeWithARoomCollider) {
    Room* a = MakeRoom("A");
    Room* b = MakeRoom("B");
    // Made first and overlapping both others from x -2 to 2, so it would win near the middle if
    // volumes without a `RoomCollider` counted.
    Volume("Plain", {0, 1, 0}, {4, 2, 4}, nullptr);
    Volume("A", {-2, 1, 0}, {4, 2, 4}, a);
    Volume("B", {2, 1, 0}, {4, 2, 4}, b);
    struct Case {
        glm::vec3 at;
        Room* room;
    };
    // Between A and B the first volume made wins; the plain one never names a room.
    for (auto c : {Case{{-3, 1, 0}, a}, Case{{3, 1, 0}, b}, Case{{0, 1, 0}, a}, Case{{0, 1, 1.9f}, a}}) {
        EXPECT_EQ(RoomNetwork::GetRoomFromPosition(c.at), c.room) << c.at.x;
    }
    EXPECT_TRUE(engine::Log::CapturedContains("Current room is A"));
    // Cleared so that the message checked next must come from the lookup outside the volumes.
    engine::Log::ClearCapture();
    EXPECT_EQ(RoomNetwork::GetRoomFromPosition({0, 1, 20}), nullptr);
    EXPECT_TRUE(engine::Log::CapturedContains("Unable to determine current room"));
}

TEST_F(RoomNetworkTest, ThePlayersRoomIsFoundAroundTheCentreOfItsBody) {
    // No player is set yet: the lookup answers null and logs it.
    EXPECT_EQ(RoomNetwork::GetPlayerRoom(), nullptr);
    EXPECT_TRUE(engine::Log::CapturedContains("Unable to determine player's current room"));

    Room* a = MakeRoom("A");
    Room* b = MakeRoom("B");
    Volume("Plain", {0, 1, 0}, {8, 2, 8}, nullptr);
    Volume("A", {-2, 1, 0}, {4, 2, 4}, a);
    Volume("B", {2, 1, 0}, {4, 2, 4}, b);
    auto* go = engine::GameObject::Create("Player");
    // At x 0.1 the player's position is inside B and just past the end of A at x 0. A is still
    // found, since the lookup reaches around the body instead of testing one point.
    go->transform()->setPosition({0.1f, 0, 0});
    go->AddComponent<engine::CharacterController>();
    Actor_Player::player = go->AddComponent<Actor>();
    engine::Log::ClearCapture();
    // Standing in the doorway between A and B: the first volume with a RoomCollider.
    EXPECT_EQ(RoomNetwork::GetPlayerRoom(), a);
    // The count includes the plain volume, which is hit along with A and B but names no room.
    EXPECT_TRUE(engine::Log::CapturedContains("Found 3Room Results"));
    EXPECT_TRUE(engine::Log::CapturedContains("Player is in A"));
    go->transform()->setPosition({3, 0, 0});
    EXPECT_EQ(RoomNetwork::GetPlayerRoom(), b);
    // B ends at z 2 while the plain volume reaches 4, so at 3.8 the player stands in a volume and
    // yet in no room.
    go->transform()->setPosition({3.8f, 0, 3.8f});
    EXPECT_EQ(RoomNetwork::GetPlayerRoom(), nullptr);
}

}  // namespace
