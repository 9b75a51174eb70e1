// The tutorial's marks in the generated "FarmHouse": the search mark floats over the foyer's coat
// cabinet (the tutorial's searchable, holding the slime vacuum) and the door mark over the front
// door's slime lock; both stay hidden until their step.
#include <gtest/gtest.h>

#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "support/engine_fixture.h"
#include "ui/tutorial/ui_tutorial_door.h"
#include "ui/tutorial/ui_tutorial_searchable.h"
#include "world/interactables/interactable_searchable.h"
#include "world/module_objects/door_lock_vacuumables.h"

namespace {

class TutorialMarksTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(TutorialMarksTest, TheCoatCabinetAndTheFrontDoorCarryTheirHiddenMarks) {
    auto house = scenes().LoadScene("FarmHouse");
    ASSERT_TRUE(house.ok()) << house.error();
    Frames(1);

    auto searchMarks = engine::FindObjectsOfType<UI_Tutorial_Searchable>(true);
    ASSERT_EQ(searchMarks.size(), 1u);
    auto* mark = searchMarks.front();
    EXPECT_FALSE(mark->gameObject()->activeSelf());
    auto* cabinet = mark->_searchable.get();
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->gameObject()->name(), "CoatCabinet_0");
    auto* room = RoomNetwork::GetRoomFromPosition(cabinet->transform()->position());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->id(), "1_Foyer");
    ASSERT_NE(cabinet->_defaultSpawnPrefab.get(), nullptr);
    EXPECT_EQ(cabinet->_defaultSpawnPrefab->path(), "templates/multitool/pickups/Pickup_SlimeVac.json");
    EXPECT_GT(mark->transform()->position().y, cabinet->transform()->position().y + 1.5f);

    auto doorMarks = engine::FindObjectsOfType<UI_Tutorial_Door>(true);
    ASSERT_EQ(doorMarks.size(), 1u);
    EXPECT_FALSE(doorMarks.front()->gameObject()->activeSelf());
    auto* lock = doorMarks.front()->transform()->parent()->gameObject()->GetComponent<DoorLock_Vacuumables>();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(lock->_cinematicDoor);
}

}  // namespace
