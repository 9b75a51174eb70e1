// A door's lock drives its doorway link; opening and closing swing it with noise and sound, a
// locked door rattles in silence; it registers while it lives.
#include "world/doors/interactable_door.h"

#include "ai/navigation/pathing.h"
#include "common/spine/game_state.h"
#include "engine/input/input_manager.h"
#include "engine/input/scripted_input_source.h"
#include "support/door_level_fixture.h"
#include "world/doors/interactable_cinematic_door.h"
#include "world/doors/interactable_cinematic_lab_door.h"

namespace {

// Each test builds its doorway level, gives the door its fields and only then runs a frame, since
// registration and the lock at start are applied when the door starts.
class InteractableDoorTest : public quarb_test::DoorLevelTest {
  protected:
    // The front door on the doorway, locked at start as in the house.
    Interactable_CinematicDoor* FrontDoor() {
        Build();
        auto* front = doorway->AddComponent<Interactable_CinematicDoor>();
        front->_pathfindingLink = link;
        // The door takes over the collider that is already on the doorway, so opening it is what
        // clears the way.
        front->_collider = doorway->GetComponent<engine::Collider>();
        front->_lockedAtStart = true;
        return front;
    }
};

// Two registries are followed: the list of all doors, and the map from a link to the single door
// that owns it.
TEST_F(InteractableDoorTest, ItRegistersWhileItLives) {
    auto* door = AddDoor();
    EXPECT_EQ(Pathing::allDoors(), (std::vector<engine::Ref<Interactable_Door>>{door}));
    ASSERT_EQ(Interactable_Door::doorLinks().count(link), 1u);
    EXPECT_EQ(Interactable_Door::doorLinks().at(link).get(), door);
    // A second door on the same link is a configuration error; the first keeps it.
    engine::Log::StartCapture();
    // The second door loses the contest for the link but still counts as a door, so the list grows
    // to two while the map keeps the first.
    auto* other = engine::GameObject::Create("Other")->AddComponent<Interactable_Door>();
    other->_pathfindingLink = link;
    Frames(1);
    EXPECT_TRUE(engine::Log::CapturedContains("its link \"Door\" already belongs to door \"Door\""));
    engine::Log::StopCapture();
    EXPECT_EQ(Interactable_Door::doorLinks().at(link).get(), door);
    EXPECT_EQ(Pathing::allDoors().size(), 2u);

    // Destroying the owner frees the link without handing it to the door that was refused earlier,
    // so the map has no entry for it.
    engine::Object::Destroy(door);
    Frames(1);
    EXPECT_EQ(Interactable_Door::doorLinks().count(link), 0u);
    EXPECT_EQ(Pathing::allDoors(), (std::vector<engine::Ref<Interactable_Door>>{other}));
    // A door of a reloaded house takes the link again.
    auto* again = engine::GameObject::Create("Again")->AddComponent<Interactable_Door>();
    again->_pathfindingLink = link;
    Frames(1);
    EXPECT_EQ(Interactable_Door::doorLinks().at(link).get(), again);
}

// The doorway is the only way between the two spawn points, so the path is complete while the link
// is on and ends partway while it is off.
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

TEST_F(InteractableDoorTest, UsesSwingTheDoorWithNoiseALockedDoorRattlesInSilence) {
    auto* door = AddDoor();
    auto* blocker = door->_collider.get();
    // Reading the played sounds also clears them, so this call drops whatever the set-up played
    // and each step below sees only its own sound.
    Played();
    // The lock is set before the door is used; the other fields are what must hold right
    // afterwards.
    struct Step {
        bool lock;
        bool open;
        size_t noises;
        const char* sound;
        bool swinging, wiggling;
    };
    // Noises are a running total: opening and closing bring it to 2, two rattles leave it there,
    // and the last opening makes it 3.
    const Step steps[] = {{false, true, 1, "event:/SFX/World/Door/Open", true, false},
                          {false, false, 2, "event:/SFX/World/Door/Close", true, false},
                          {true, false, 2, "event:/SFX/World/Door/Locked", false, true},
                          {true, false, 2, "event:/SFX/World/Door/Locked", false, true},
                          {false, true, 3, "event:/SFX/World/Door/Open", true, false}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.sound);
        if (s.lock)
            door->Lock();
        else
            door->Unlock();
        door->TryToOpen();
        EXPECT_EQ(door->open, s.open);
        // The collider blocks exactly while the door is closed, and a rattle leaves it in place.
        EXPECT_EQ(blocker->enabled(), !s.open);
        EXPECT_EQ(heard().size(), s.noises);
        EXPECT_EQ(Played(), std::vector<std::string>{s.sound});
        EXPECT_EQ(door->_openCloseAnimation->playing(), s.swinging);
        EXPECT_EQ(door->_wiggleAnimation->playing(), s.wiggling);
    }
    for (auto& n : heard()) {
        EXPECT_EQ(n.position, doorway->transform()->position());
        EXPECT_EQ(n.radius, 15.0f);
    }
}

// Begin and end of the pass-through are called as a pair, and the door must be usable again after
// the end.
TEST_F(InteractableDoorTest, ThePlayerCannotUseADoorWhileACreaturePassesThrough) {
    // The gameplay state is set first, so that the pass-through is the only thing that changes
    // between the checks.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    auto* door = AddDoor();
    EXPECT_TRUE(door->CanInteract(nullptr));
    door->BeginAIPassThrough();
    EXPECT_FALSE(door->CanInteract(nullptr));
    door->EndAIPassThrough();
    EXPECT_TRUE(door->CanInteract(nullptr));
    door->Interact(nullptr);
    EXPECT_TRUE(door->open);
}

// The front door locks itself after each opening, so a second use needs another Unlock. The lab
// door refuses even when it has been unlocked.
TEST_F(InteractableDoorTest, TheFrontDoorWithoutACinematicOpensOnceAndLocksItselfTheLabDoorNever) {
    auto* front = FrontDoor();
    int opened = 0;
    Interactable_CinematicDoor::doorOpenedEvent().AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(this, &opened, [&opened] { ++opened; }));
    Frames(1);
    // The door is still locked here, so this try raises no opened event and the final count of 2
    // comes from the two later ones.
    front->TryToOpen();
    EXPECT_FALSE(front->open) << "locked: it rattles";
    front->Unlock();
    engine::Log::StartCapture();
    front->TryToOpen();
    front->Unlock();
    front->TryToOpen();
    // Both openings run without a cinematic, but the lack of one is reported only the first time.
    EXPECT_EQ(engine::Log::CapturedCount("has no door cinematic"), 1) << "logged once";
    engine::Log::StopCapture();
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(front->locked());
    EXPECT_FALSE(link->activated()) << "no creature paths in once it is used";

    // The lab door gets a separate link, as the doorway's link already belongs to the front door.
    auto* lab = engine::GameObject::Create("Lab")->AddComponent<Interactable_CinematicLabDoor>();
    auto* labLink = engine::GameObject::Create("LabLink")->AddComponent<engine::OffMeshLink>();
    lab->_pathfindingLink = labLink;
    lab->_lockedAtStart = true;
    Frames(1);
    lab->Unlock();
    lab->TryToOpen();
    EXPECT_FALSE(lab->open) << "only the finale opens it";
    EXPECT_FALSE(labLink->activated()) << "its link stays off for good";
}

// Without a door clip the house cinematic swings the leaf by the door's own opening: a player
// who wakes in the foyer after a catch walks back into the house, and no creature paths in.
TEST_F(InteractableDoorTest, TheFrontDoorsCinematicWithoutADoorClipTakesTheLeafOutOfTheDoorway) {
    // Nothing calls TryToOpen here: the cinematic is started directly on a locked door, and it has
    // to open the leaf without unlocking it.
    auto* front = FrontDoor();
    Frames(1);
    front->Unlock();
    // The door is locked again before the cinematic starts, so the open leaf and the closed link
    // must hold at the same time.
    front->Lock();
    front->StartCinematic();
    EXPECT_TRUE(front->open);
    EXPECT_FALSE(front->_collider->enabled()) << "the leaf no longer blocks the doorway";
    EXPECT_TRUE(front->locked());
    EXPECT_FALSE(link->activated());
}

// The key must work if either condition holds. In a debug build the door opens to it in both
// rounds; with NDEBUG defined, only the development round unlocks it.
TEST_F(InteractableDoorTest, TheDebugKeyUnlocksOnlyInDevelopmentRunsAndDebugBuilds) {
#ifdef NDEBUG
    constexpr bool debugBuild = false;
#else
    constexpr bool debugBuild = true;
#endif
    for (bool development : {false, true}) {
        auto config = quarb_test::TestConfig();
        config.development = development;
        // The engine is booted again in each round because the development setting is part of its
        // configuration. Input and scene belong to that engine and have to be set up anew.
        Boot(config);
        auto manager = std::make_unique<engine::InputManager>();
        auto script = engine::ScriptedInputSource::FromText("key u\n", "test.script");
        ASSERT_TRUE(script.ok()) << script.error();
        manager->AddSource(std::move(*script));
        eng().AddSubsystem(std::move(manager));
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        auto* door = engine::GameObject::Create("Door")->AddComponent<Interactable_Door>();
        door->_lockedAtStart = true;
        // The frames let the door start and lock itself and the scripted key press arrive; checked
        // too early, the door would not yet have reacted to the key.
        Frames(3);
        EXPECT_EQ(door->locked(), !(development || debugBuild)) << "development " << development;
    }
}

}  // namespace
