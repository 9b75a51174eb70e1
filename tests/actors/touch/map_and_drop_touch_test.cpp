// A touch player's map and drop: the HUD's map button opens the map and the panel's buttons page
// and close it; the context button drops what is held. Fingers come from scripted touches.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "actors/player/actor_holding.h"
#include "actors/player/actor_map.h"
#include "ai/house/room_network.h"
#include "support/game_house_fixture.h"
#include "systems/inventory/inventory.h"
#include "world/presents/holdable.h"

namespace {

class MapAndDropTouchTest : public quarb_test::GameHouseTest {
  protected:
    void SetUp() override {
        GameHouseTest::SetUp();
        UntilFreeRoam();
    }
    // A finger on the named element and off again, with the frames the controls need between.
    void Press(const std::string& name, int finger) {
        ui_->UpdateLayout();
        auto r = ui_->FindElementScreenRect(name);
        ASSERT_TRUE(r.has_value()) << name << " is not showing";
        const glm::vec2 at = r->center();
        // One script: a finger belongs to the script that put it down.
        Script(fmt::format("touch {0} {1} {2}\nwait 3\nlift {0}\n", finger, at.x, at.y));
        Frames(8);
    }
};

TEST_F(MapAndDropTouchTest, TheMapButtonsOpenPageAndCloseTheMap) {
    auto* map = Player<Actor_Map>();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(Showing("MapButton")) << "shown without the map item";
    Inventory::AddItem("Map", 1);
    Frames(2);
    Press("MapButton", 1);
    ASSERT_TRUE(map->mapOpen());
    EXPECT_EQ(map->currentFloorIndex(), 1);
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::UINoPause);
    Press("UpButton", 2);
    EXPECT_EQ(map->currentFloorIndex(), 2);
    Press("DownButton", 3);
    Press("DownButton", 4);
    EXPECT_EQ(map->currentFloorIndex(), 0);
    Press("CloseButton", 5);
    EXPECT_FALSE(map->mapOpen());
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::FreeRoam);
}

TEST_F(MapAndDropTouchTest, TheContextButtonDropsWhatIsHeld) {
    auto* holding = Player<Actor_Holding>();
    ASSERT_NE(holding, nullptr);
    auto* present = Instantiate("templates/Seasonal/PresentRed.json");
    ASSERT_NE(present, nullptr);
    present->transform()->setPosition(Actor_Player::player->transform()->position() + glm::vec3(0, 1, 1));
    holding->PickUp(present->GetComponent<Holdable>());
    ASSERT_TRUE(holding->IsHolding());
    Frames(1);
    Press("ContextButton", 1);
    EXPECT_FALSE(holding->IsHolding());
    EXPECT_FALSE(Showing("ContextButton"));
}

}  // namespace
