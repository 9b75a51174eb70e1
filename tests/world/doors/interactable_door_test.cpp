// A door's lock drives its doorway link; opening and closing make noise; it registers while it
// lives.
#include "world/doors/interactable_door.h"

#include "ai/navigation/pathing.h"
#include "support/door_level_fixture.h"

namespace {

class InteractableDoorTest : public quarb_test::DoorLevelTest {};

TEST_F(InteractableDoorTest, ItRegistersWhileItLives) {
    auto* door = AddDoor();
    EXPECT_EQ(Pathing::allDoors(), (std::vector<engine::Ref<Interactable_Door>>{door}));
    ASSERT_EQ(Interactable_Door::doorLinks().count(link), 1u);
    EXPECT_EQ(Interactable_Door::doorLinks().at(link).get(), door);
    // A second door on the same link is a configuration error; the first keeps it.
    engine::Log::StartCapture();
    auto* other = engine::GameObject::Create("Other")->AddComponent<Interactable_Door>();
    other->_pathfindingLink = link;
    Frames(1);
    EXPECT_TRUE(engine::Log::CapturedContains("its link \"Door\" already belongs to door \"Door\""));
    engine::Log::StopCapture();
    EXPECT_EQ(Interactable_Door::doorLinks().at(link).get(), door);
    EXPECT_EQ(Pathing::allDoors().size(), 2u);

    engine::Object::Destroy(door);
    Frames(1);
    EXPECT_EQ(Interactable_Door::doorLinks().count(link), 0u);
    EXPECT_EQ(Pathing::allDoors(), (std::vector<engine::Ref<Interactable_Door>>{other}));
}

TEST_F(InteractableDoorTest, TheLinkIsOnExactlyWhileTheDoorIsUnlocked) {
    Build();
    auto* door = AddDoor(true);
    EXPECT_TRUE(door->locked());
    EXPECT_FALSE(link->activated());
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathPartial);
    door->Unlock();
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathComplete);
    door->Lock();
    EXPECT_EQ(PathStatus("SpawnA", "SpawnB"), engine::NavMeshPathStatus::PathPartial);
}

TEST_F(InteractableDoorTest, OpeningAndClosingMakeNoiseALockedDoorStaysPut) {
    auto* door = AddDoor();
    auto* blocker = door->_collider.get();
    struct Step {
        bool lock;
        bool open;
        size_t noises;
    };
    const Step steps[] = {{false, true, 1}, {false, false, 2}, {true, false, 2}, {false, true, 3}};
    for (const auto& s : steps) {
        if (s.lock)
            door->Lock();
        else
            door->Unlock();
        door->TryToOpen();
        EXPECT_EQ(door->open, s.open);
        EXPECT_EQ(blocker->enabled(), !s.open);
        EXPECT_EQ(heard().size(), s.noises);
    }
    for (auto& n : heard()) {
        EXPECT_EQ(n.position, doorway->transform()->position());
        EXPECT_EQ(n.radius, 15.0f);
    }
}

}  // namespace
