// The wire doors of the generated "FarmHouse": each layout's wire doors have a box in the room the
// level design names, with a cover and four wires, and lamps on both faces; each box's right wire
// opens its own door and no other.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "support/farm_house_fixture.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_door.h"
#include "world/puzzles/interactable_wire_box_door.h"
#include "world/puzzles/module_object_wire_box.h"
#include "world/puzzles/module_object_wire_controller.h"
#include "world/puzzles/unlock_receiver_wire_code.h"

namespace {

struct Expected {
    const char* layout;
    const char* connection;
    const char* room;
};
// Door number -> where it is.
const std::map<int, Expected> kWireDoors = {{0, {"layout_a", "C12", "1_Hall"}},
                                            {1, {"layout_a", "C13", "0_Workshop"}},
                                            {2, {"layout_b", "C14", "0_Cellar"}},
                                            {3, {"layout_b", "C17", "0_Corridor"}},
                                            {4, {"layout_b", "C25", "2_Landing"}}};

class HouseWireDoorsTest : public quarb_test::FarmHouseTest {
  protected:
    void SetUp() override {
        FarmHouseTest::SetUp();
        if (HasFatalFailure()) return;
        // Both layouts stay: the level that would keep one of them does not start.
        engine::GameObject::Find("Level")->SetActive(false);
        DoorCodes::GenerateDoorCodes();
        Frames(1);
        for (auto* box : root->GetComponentsInChildren<ModuleObject_WireBox>(true))
            boxes[box->doorNumber()] = box;
        for (auto* lamps : root->GetComponentsInChildren<UnlockReceiver_WireCode>(true))
            receivers[lamps->_doorNumber] = lamps;
    }
    static std::string RoomAt(const glm::vec3& p) {
        auto* room = RoomNetwork::GetRoomFromPosition(p);
        return room ? room->gameObject()->name() : "none";
    }

    std::map<int, ModuleObject_WireBox*> boxes;
    std::map<int, UnlockReceiver_WireCode*> receivers;
};

TEST_F(HouseWireDoorsTest, EachWireDoorHasItsBoxInItsRoomAndLampsOnBothFaces) {
    ASSERT_EQ(boxes.size(), kWireDoors.size());
    ASSERT_EQ(receivers.size(), kWireDoors.size());
    for (auto& [number, e] : kWireDoors) {
        SCOPED_TRACE(number);
        auto* box = boxes[number];
        auto* lamps = receivers[number];
        ASSERT_TRUE(box && lamps);
        EXPECT_EQ(box->transform()->parent()->gameObject()->name(), e.layout);
        EXPECT_EQ(lamps->transform()->parent()->gameObject()->name(), e.layout);
        // Where the player stands to use it: in front of its face (local -Z).
        const glm::vec3 front =
            box->transform()->position() + box->transform()->rotation() * glm::vec3(0, 0, -0.4f);
        EXPECT_EQ(RoomAt(front), e.room);
        ASSERT_TRUE(lamps->_door);
        EXPECT_EQ(lamps->_door->gameObject()->name(), std::string("Door_") + e.connection);
        EXPECT_TRUE(lamps->_door->locked());
        EXPECT_EQ(box->_wireControllers.size(), 4u);
        ASSERT_TRUE(box->_wireboxDoor);
        EXPECT_EQ(box->_wireboxDoor->_wireBox.get(), box);
        EXPECT_FLOAT_EQ(box->_waitTime, 1.0f);
        EXPECT_FLOAT_EQ(box->_failWaitTime, 6.0f);
        ASSERT_EQ(lamps->_greenLights.size(), 2u);
        ASSERT_EQ(lamps->_redLights.size(), 2u);
        // One lamp of each colour on each side of the door.
        const glm::vec3 door = lamps->_door->transform()->position();
        const glm::vec3 normal = lamps->_door->transform()->rotation() * glm::vec3(0, 0, 1);
        for (auto* list : {&lamps->_greenLights, &lamps->_redLights}) {
            const float a = glm::dot((*list)[0]->transform()->position() - door, normal);
            const float b = glm::dot((*list)[1]->transform()->position() - door, normal);
            EXPECT_LT(a * b, 0.0f);
        }
    }
}

TEST_F(HouseWireDoorsTest, EachBoxsRightWireOpensItsOwnDoorOnly) {
    for (auto& [number, e] : kWireDoors) {
        SCOPED_TRACE(number);
        auto* box = boxes[number];
        ASSERT_TRUE(box);
        box->_wireboxDoor->Interact(nullptr);
        ModuleObject_WireController* right = nullptr;
        for (auto& w : box->_wireControllers)
            if (w->wireIndex() == DoorCodes::wireCodes()[static_cast<size_t>(number)]) right = w.get();
        ASSERT_NE(right, nullptr);
        ASSERT_TRUE(right->wireActive());
        right->CutWire();
        Frames(62);
        for (auto& [other, lamps] : receivers)
            EXPECT_EQ(lamps->_door->locked(), other > number) << "door " << other;
        EXPECT_TRUE(receivers[number]->_door->open);
    }
}

}  // namespace
