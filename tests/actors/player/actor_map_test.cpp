// The floor map: the item and the free-roam rule, paging within the floors, the player marker per
// floor, one hint per room at its first unsearched content, the catch with the map open or not.
#include "actors/player/actor_map.h"

#include "actors/framework/actor.h"
#include "ai/house/floor.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/asset_database.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "player_fixture.h"
#include "systems/inventory/inventory.h"
#include "world/interactables/interactable_searchable.h"

namespace {

// Builds a house of three floors, a key source, a player who owns the map item, and the few UI
// objects the map writes to. Tests then drive the map through its methods or the M key.
class MapTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto* go = engine::GameObject::Create("Rooms");
        // Kept inactive while it is put together, so that the network does not start before its
        // list of floors is filled; it is switched on once the last floor is in.
        go->SetActive(false);
        auto* net = go->AddComponent<RoomNetwork>();
        // Listed from lowest to highest, so a higher index is a higher floor. The tests expect the
        // player on index 1, the floor at -1.0.
        for (float h : {-4.2f, -1.0f, 2.2f}) {
            // The leading colons are needed because the fixture's own Floor() hides the class
            // name.
            auto* f = engine::GameObject::Create("Floor")->AddComponent<::Floor>();
            f->height = h;
            net->_floors.push_back(f);
        }
        ground = net->_floors[1].get();
        go->SetActive(true);
        auto manager = std::make_unique<engine::InputManager>();
        // Ownership passes to the engine two lines below, so the plain pointer is taken first for
        // later use.
        inputManager = manager.get();
        eng().AddSubsystem(std::move(manager));
        Floor();
        Spawn();
        FreeRoam();
        map = actor->GetBehaviour<Actor_Map>();
        ASSERT_NE(map, nullptr);
        // The marker and the plan are made here because the tests read the marker's active state
        // and the map needs a plan to place things on.
        map->playerImage = engine::GameObject::Create("Marker")->AddComponent<engine::ui::RectTransform>();
        auto* plan = engine::GameObject::Create("Plan");
        plan->AddComponent<engine::ui::RectTransform>()->sizeDelta = {2000, 2000};
        map->mapImage = plan->AddComponent<engine::ui::Image>();
        // Every test starts with the item in hand; the one about the item takes it away first.
        Inventory::AddItem("Map", 1);
        Frames(1);
    }
    void PressM() {
        // Each press adds a new scripted source holding a single key line, and the three frames
        // give it time to be played and handled.
        auto s = engine::ScriptedInputSource::FromText("key m\n", "test.script");
        ASSERT_TRUE(s.ok()) << s.error();
        inputManager->AddSource(std::move(*s));
        Frames(3);
    }
    Interactable_Searchable* Searchable(Room* room, bool content) {
        auto* s = engine::GameObject::Create("Chest")->AddComponent<Interactable_Searchable>();
        // The map's hint template serves as the content, since what matters is that there is some.
        // `poiPrefab` must therefore be set before this is called with `content` true.
        if (content) s->SetSpawnPrefab(map->poiPrefab.get());
        room->_searchables.push_back(s);
        return s;
    }

    engine::InputManager* inputManager = nullptr;
    Actor_Map* map = nullptr;
    ::Floor* ground = nullptr;
};

TEST_F(MapTest, OpensOnlyInFreeRoamWithTheMapItem) {
    Inventory::RemoveItem("Map", 1);
    EXPECT_FALSE(map->CanOpenMap());
    // The item is given back before the loop, so the refusals that follow can come from the game
    // state alone.
    Inventory::AddItem("Map", 1);
    EXPECT_TRUE(map->CanOpenMap());
    for (auto sub : {GameState::GameplaySubstate::Cinematic, GameState::GameplaySubstate::UIPause,
                     GameState::GameplaySubstate::UINoPause}) {
        GameState::ChangeToGameplayState(sub);
        EXPECT_FALSE(map->CanOpenMap()) << static_cast<int>(sub);
    }
}

// Traces the index 1, 2, 2, 1, 0, 0, 1: a step past either end is ignored and does not wrap round.
// The marker goes off on floor 2 and comes back when the page returns to the player's floor.
TEST_F(MapTest, PagingStaysWithinTheFloorsAndTheMarkerShowsOnlyOnThePlayersFloor) {
    map->OpenMap();
    ASSERT_TRUE(map->mapOpen());
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::UINoPause);
    EXPECT_EQ(map->currentFloorIndex(), 1);
    EXPECT_TRUE(map->playerImage->gameObject()->activeSelf());
    map->Move(+1);
    EXPECT_EQ(map->currentFloorIndex(), 2);
    EXPECT_FALSE(map->playerImage->gameObject()->activeSelf());
    map->Move(+1);  // the top floor
    EXPECT_EQ(map->currentFloorIndex(), 2);
    map->Move(-1);
    map->Move(-1);
    map->Move(-1);  // the lowest floor
    EXPECT_EQ(map->currentFloorIndex(), 0);
    map->Move(+1);
    EXPECT_TRUE(map->playerImage->gameObject()->activeSelf());
}

TEST_F(MapTest, MTogglesTheMap) {
    PressM();
    EXPECT_TRUE(map->mapOpen());
    PressM();
    EXPECT_FALSE(map->mapOpen());
    // Closing the map hands control back by setting the state to free roam.
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::FreeRoam);
}

TEST_F(MapTest, ACatchClosesAnOpenMapAndLeavesAClosedOneAlone) {
    auto* caught = actor->GetBehaviour<Actor_Caught>();
    map->OpenMap();
    caught->playerCaughtStartEvent.Invoke();
    EXPECT_FALSE(map->mapOpen());
    // With the map already closed, the catch must not run the closing steps: these would set free
    // roam and cut the cinematic short.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    caught->playerCaughtStartEvent.Invoke();
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::Cinematic);
}

TEST_F(MapTest, OneHintPerRoomNearItsFirstUnsearchedContent) {
    // Set before the searchables are made, as Searchable() uses it for their content.
    map->poiPrefab = eng().assets().Find<engine::Template>("templates/ui/map/MapHint.json");
    ASSERT_NE(map->poiPrefab, nullptr);
    auto* a = engine::GameObject::Create("RoomA")->AddComponent<Room>();
    auto* b = engine::GameObject::Create("RoomB")->AddComponent<Room>();
    ground->rooms = {a, b};
    // Room A has an empty chest first, then two with content, so the hint must skip the empty one
    // and stop at the next. Room B's only chest is searched below and yields none, which leaves
    // one hint in all.
    Searchable(a, false);
    auto* first = Searchable(a, true);
    // Moved off the origin, where the other chests stay, so that the hint's place shows which
    // chest was chosen.
    first->transform()->setPosition({3, 0, 4});
    Searchable(a, true);
    auto* searched = Searchable(b, true);
    searched->Interact(actor);
    Frames(1);
    map->OpenMap();
    ASSERT_EQ(map->pois().size(), 1u);
    auto* hint = map->pois()[0]->GetComponent<engine::ui::RectTransform>();
    const glm::vec2 truth = map->WorldToMapPosition(first->transform());
    // The hint is placed near the chest and not on it. The spread is in world units, so it is
    // scaled to the map before the comparison; the small extra allows for rounding.
    EXPECT_LE(glm::distance(hint->anchoredPosition, truth),
              Actor_Map::kHintSpread * map->positionScale + 1e-3f);
}

}  // namespace
