// The multitool's targets in the generated "FarmHouse": the boarded and slime-sealed doors of
// both layouts and the front door, each on the face the player reaches, the loose slime, and
// the slime-light messages that hint at each layout's codes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "support/engine_fixture.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/door_lock_vacuumables.h"
#include "world/module_objects/module_object_breakable_board.h"
#include "world/module_objects/module_object_slime_light.h"
#include "world/module_objects/vacuumable_door_slime.h"
#include "world/module_objects/vacuumable_slime_decoration.h"

namespace {

// Loads the "FarmHouse" scene and inspects the objects below its "House" root. Each test gathers
// one kind of component, compares how many there are with what is planned, and then checks the
// settings and place of each. RoomAt turns a position into a room name, which is how the tests
// tell one side of a door or wall from the other. Both layouts are still present here, so names
// and totals cover the two together.
class HouseModuleObjectsTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        root = engine::GameObject::Find("House");
        ASSERT_NE(root, nullptr);
    }
    // Returns "none" outside the rooms, a name no table expects, so a misplaced object fails its
    // comparison instead of causing a null dereference.
    static std::string RoomAt(const glm::vec3& p) {
        auto* room = RoomNetwork::GetRoomFromPosition(p);
        return room ? room->gameObject()->name() : "none";
    }
    // A lock refers to a door once its layout has doors; until the doors exist it has none.
    static void ExpectDoorWhenTheLayoutHasOne(const engine::Component* lock, const engine::Object* door) {
        // The lock's direct parent is taken as its layout group, so a lock nested one level deeper
        // would be judged by the wrong object. Without a parent, or without doors under it,
        // nothing is asserted.
        auto* group = lock->transform()->parent();
        const bool layoutHasDoors =
            group && !group->gameObject()->GetComponentsInChildren<Interactable_Door>(true).empty();
        if (layoutHasDoors) {
            EXPECT_NE(door, nullptr) << lock->gameObject()->name() << " has no door";
        }
    }
    engine::GameObject* root = nullptr;
};

// count is the number of planks on the door; face names the room on whose side they must be.
struct Expected {
    int count;
    const char* face;
};

TEST_F(HouseModuleObjectsTest, BoardedDoorsHaveTheirPlanksOnTheFaceThePlayerReaches) {
    const std::map<std::string, Expected> expected = {{"C04_Boards", {2, "1_DiningRoom"}},
                                                      {"C11_Boards", {3, "1_Hall"}},
                                                      {"C16_Boards", {3, "0_Workshop"}},
                                                      {"C23_Boards", {2, "2_Landing"}}};
    auto all = root->GetComponentsInChildren<Breakable_Boards>(true);
    // The table holds both layouts' boards, so the total is compared before the loop looks at
    // single entries.
    ASSERT_EQ(all.size(), expected.size());
    for (auto* boards : all) {
        const auto& name = boards->gameObject()->name();
        SCOPED_TRACE(name);
        // Fatal on purpose: the calls to at() below would throw for a name that is not in the
        // table.
        ASSERT_TRUE(expected.count(name));
        EXPECT_EQ(static_cast<int>(boards->_breakableBoards.size()), expected.at(name).count);
        for (auto& plank : boards->_breakableBoards) {
            ASSERT_TRUE(plank);
            EXPECT_EQ(plank->gameObject()->layer(), engine::Layers::NameToLayer("Interactable"));
            // A door stands between two rooms, so a plank on the wrong side resolves to the
            // neighbouring room and fails here.
            EXPECT_EQ(RoomAt(plank->transform()->position()), expected.at(name).face);
            EXPECT_TRUE(plank->_boardCollider && plank->_boardModel && plank->_physicsBoardsHolder);
            // The holder starts inactive, so the loaded scene shows the plank as still in place.
            EXPECT_FALSE(plank->_physicsBoardsHolder->activeSelf());
        }
        ExpectDoorWhenTheLayoutHasOne(boards, boards->_door.get());
    }
}

TEST_F(HouseModuleObjectsTest, SlimeDoorsAndTheFrontDoorHaveTheirSlimes) {
    // Like Expected, but with the vacuuming time per slime and whether the lock belongs to a
    // cinematic door.
    struct Lock {
        int count;
        const char* face;
        float time;
        bool cinematic;
    };
    // C01 is the exception in both settings: its slimes take 2.0 instead of 2.5, and it is the one
    // cinematic lock.
    const std::map<std::string, Lock> expected = {{"C05_SlimeLock", {2, "1_Hall", 2.5f, false}},
                                                  {"C06_SlimeLock", {2, "1_Kitchen", 2.5f, false}},
                                                  {"C17_SlimeLock", {3, "0_Corridor", 2.5f, false}},
                                                  {"C20_SlimeLock", {3, "2_Landing", 2.5f, false}},
                                                  {"C01_SlimeLock", {3, "1_Foyer", 2.0f, true}}};
    auto all = root->GetComponentsInChildren<DoorLock_Vacuumables>(true);
    ASSERT_EQ(all.size(), expected.size());
    for (auto* lock : all) {
        const auto& name = lock->gameObject()->name();
        SCOPED_TRACE(name);
        ASSERT_TRUE(expected.count(name));
        const auto& e = expected.at(name);
        ASSERT_EQ(static_cast<int>(lock->_vacuumables.size()), e.count);
        EXPECT_EQ(lock->_cinematicDoor, e.cinematic);
        EXPECT_FALSE(lock->_slimeDoors.empty());
        for (auto& v : lock->_vacuumables) {
            // The list holds a more general type; the cast gives null both for an empty entry and
            // for another kind of vacuumable, and the assertion stops either before it is used.
            auto* slime = dynamic_cast<Vacuumable_DoorSlime*>(v.get());
            ASSERT_NE(slime, nullptr);
            EXPECT_FLOAT_EQ(slime->timeToVacuum, e.time);
            EXPECT_FALSE(slime->ultraVacOnly());
            EXPECT_EQ(slime->_gooMeshes.size(), 1u);
            // Checked for each slime and not for the lock, so a single slime on the far side of
            // the door is found.
            EXPECT_EQ(RoomAt(slime->transform()->position()), e.face);
        }
        ExpectDoorWhenTheLayoutHasOne(lock, lock->_door.get());
    }
}

TEST_F(HouseModuleObjectsTest, TwentyPuddlesAndThirtyDecorationsOutsideTheFoyerAndTheLab) {
    int puddles = 0, decorations = 0;
    // Gathers by the base type, so puddles and decorations arrive in one list and are told apart
    // by the cast below.
    for (auto* v : root->GetComponentsInChildren<Vacuumable_Slime>(true)) {
        const std::string room = RoomAt(v->transform()->position());
        SCOPED_TRACE(v->gameObject()->name());
        // Needed beside the next two checks, which a slime outside the house would pass.
        EXPECT_NE(room, "none");
        EXPECT_NE(room, "1_Foyer");
        EXPECT_NE(room, "0_Lab");
        EXPECT_TRUE(v->_visual);
        if (auto* d = dynamic_cast<Vacuumable_SlimeDecoration*>(v)) {
            ++decorations;
            EXPECT_FLOAT_EQ(d->_rewardPercentage, 0.05f);
        } else {
            // Whatever is not a decoration counts as a puddle, so a further subclass of
            // Vacuumable_Slime placed in the house would raise this number.
            ++puddles;
        }
    }
    EXPECT_EQ(puddles, 20);
    EXPECT_EQ(decorations, 30);
}

TEST_F(HouseModuleObjectsTest, EachLayoutHasAMessageForEveryCodeAndSymbolItHintsAt) {
    // (layout, message) -> the room whose wall carries it.
    const std::map<std::pair<std::string, std::string>, std::string> expected = {
        {{"layout_a", "SlimeLight_K0"}, "1_DiningRoom"},    {{"layout_a", "SlimeLight_K1"}, "2_KidsRoom"},
        {{"layout_a", "SlimeLight_K2"}, "1_Pantry"},        {{"layout_a", "SlimeLight_K3"}, "2_SewingRoom"},
        {{"layout_a", "SlimeLight_K4"}, "3_Attic"},         {{"layout_a", "SlimeLight_W0"}, "2_Bathroom"},
        {{"layout_a", "SlimeLight_W1"}, "0_Workshop"},      {{"layout_a", "SlimeLight_Joke"}, "1_Hall"},
        {{"layout_b", "SlimeLight_K0"}, "1_Kitchen"},       {{"layout_b", "SlimeLight_K1"}, "2_GuestRoom"},
        {{"layout_b", "SlimeLight_K2"}, "2_MasterBedroom"}, {{"layout_b", "SlimeLight_K3"}, "0_Cellar"},
        {{"layout_b", "SlimeLight_K4"}, "3_Attic"},         {{"layout_b", "SlimeLight_W2"}, "1_Study"},
        {{"layout_b", "SlimeLight_W3"}, "2_Nursery"},       {{"layout_b", "SlimeLight_W4"}, "1_DiningRoom"},
        {{"layout_b", "SlimeLight_Joke"}, "1_Hall"}};
    // Both layouts before the level keeps one; their codes as the kept one's messages show them.
    auto all = root->GetComponentsInChildren<ModuleObject_SlimeLight>(true);
    // The table has 17 entries: 8 for layout_a and 9 for layout_b.
    ASSERT_EQ(all.size(), expected.size());
    // Has to run before the loop, which reads the codes through doorCodes() and compares them with
    // the text on the messages.
    DoorCodes::GenerateDoorCodes();
    for (auto* m : all) {
        const auto& name = m->gameObject()->name();
        // Messages sit two levels below their layout. The layout's name is needed in the key
        // because both layouts use names such as SlimeLight_K0.
        auto* layout = m->transform()->parent()->parent();
        ASSERT_NE(layout, nullptr);
        const std::pair<std::string, std::string> key{layout->gameObject()->name(), name};
        SCOPED_TRACE(key.first + "/" + name);
        ASSERT_TRUE(expected.count(key));
        // The message's forward points into the wall, so subtracting half of it moves the lookup
        // point out into the room.
        const glm::vec3 at = m->transform()->position();
        // On the wall, readable from inside the room (room boxes meet inside the walls, so the
        // room is looked up half a metre in front of the message).
        EXPECT_EQ(RoomAt(at - 0.5f * m->transform()->forward()), expected.at(key));
        EXPECT_EQ(m->gameObject()->layer(), engine::Layers::NameToLayer("Interactable"));
        EXPECT_FLOAT_EQ(m->_timeToFadeIn, 0.4f);
        EXPECT_FLOAT_EQ(m->_timeToFadeOut, 0.4f);
        EXPECT_FALSE(m->_splatPanes.empty());

        ASSERT_TRUE(m->_text && m->_image && m->_group);
        // "SlimeLight_" has 11 characters, so index 11 is the kind and index 12 the door's digit:
        // "SlimeLight_K3" gives 'K' and 3. A joke has no digit and must have door index 0. The
        // table lookup above has already ruled out shorter names.
        const char kind = name[11];
        const int door = kind == 'J' ? 0 : name[12] - '0';
        EXPECT_EQ(m->_doorIndex, door);
        // Ties the message type to the letter in the name, so a message set to the wrong type
        // fails in whichever case it lands.
        switch (m->_messageType) {
            case HiddenMessageType::pinCode: {
                EXPECT_EQ(kind, 'K');
                const auto& code = *DoorCodes::doorCodes()[static_cast<size_t>(door)];
                EXPECT_TRUE(m->usable());
                // The wall shows the door's letter directly followed by its code, with nothing
                // between them.
                EXPECT_EQ(m->_text->text, code.idLetter + code.code);
                break;
            }
            case HiddenMessageType::symbol:
                EXPECT_EQ(kind, 'W');
                // A symbol message shows a picture instead of a code, so it needs a sprite and its
                // text is not checked.
                EXPECT_TRUE(m->_image->sprite);
                break;
            case HiddenMessageType::joke:
                EXPECT_EQ(kind, 'J');
                EXPECT_TRUE(m->_hiddenMessage);
                break;
        }
    }
}

}  // namespace
