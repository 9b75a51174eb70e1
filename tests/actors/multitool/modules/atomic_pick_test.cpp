// The atomic pick and the lock pair it opens: the approach and its timing, the verdicts of the
// lock number, the refusals, which face opens the door, and the popup's end sequence.
#include <gtest/gtest.h>

#include "actors/multitool/modules/actor_multi_tool_module_atomic_pick.h"
#include "actors/multitool/multitool_fixture.h"
#include "ai/monster/actor_caught.h"
#include "common/animation/simpler_animation.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/popups/game_popup_atomic_lock.h"
#include "world/doors/door_codes.h"
#include "world/doors/interactable_door.h"
#include "world/puzzles/module_object_atomic_lock.h"

namespace {

using quarb_test::MultiToolFixture;

// A locked door at z 3 with a lock on either side: LockA at z 2.8 with its stand at z 2, LockB at
// z 3.2 with its stand at z 4. Both locks share the door and the number 0 and point at each other,
// so one verdict concerns both faces. The player starts two metres from LockA's stand.
class AtomicPickTest : public MultiToolFixture {
  protected:
    void SetUp() override {
        MultiToolFixture::SetUp();
        ASSERT_TRUE(Take("AtomicPick"));
        pick = Module<Actor_MultiToolModule_AtomicPick>();
        ASSERT_NE(pick, nullptr);
        auto* doorway = engine::GameObject::Create("Doorway");
        doorway->transform()->setPosition({0, 0, 3});
        door = doorway->AddComponent<Interactable_Door>();
        door->_lockedAtStart = true;
        door->_openCloseAnimation = doorway->AddComponent<SimplerAnimation>();
        a = Lock("LockA", {0, 1.2f, 2.8f}, {0, 0, 2});
        b = Lock("LockB", {0, 1.2f, 3.2f}, {0, 0, 4});
        a->_oppositeAtomicLock = b;
        b->_oppositeAtomicLock = a;
        // DoorCodes keeps its state outside the objects of a test, so it is generated afresh once
        // the locks are linked and before the first frame runs.
        DoorCodes::GenerateDoorCodes();
        Frames(1);
    }
    // `at` is where the lock hangs, and `stand` is where the pick brings the player's feet before
    // the lock is worked on.
    ModuleObject_AtomicLock* Lock(const char* name, const glm::vec3& at, const glm::vec3& stand) {
        auto* lock = Target<ModuleObject_AtomicLock>(name, at);
        lock->_door = door;
        lock->_doorNum = 0;
        lock->_failWaitTime = 5.0f;
        // No popup is made here: the trigger names no event.
        lock->_atomicLockPopupEvents.resize(10);
        auto* target = engine::GameObject::Create(std::string(name) + "Stand");
        target->transform()->setPosition(stand);
        lock->_targetTransform = target->transform();
        // Each call overwrites the three panel fields. LockB is made last, so after SetUp they
        // point at its panels and not at LockA's.
        for (auto** panel : {&normal, &failed, &unlocked}) {
            auto* go = engine::GameObject::Create("Panel");
            go->transform()->SetParent(lock->transform(), false);
            *panel = go;
        }
        lock->_normalPanel = normal;
        lock->_failedPanel = failed;
        lock->_unlockedPanel = unlocked;
        return lock;
    }

    Actor_MultiToolModule_AtomicPick* pick = nullptr;
    Interactable_Door* door = nullptr;
    ModuleObject_AtomicLock* a = nullptr;
    ModuleObject_AtomicLock* b = nullptr;
    engine::GameObject* normal = nullptr;
    engine::GameObject* failed = nullptr;
    engine::GameObject* unlocked = nullptr;
};

TEST_F(AtomicPickTest, TwoMetresAtHalfASecondPerMetreTakeOneSecondThenTheTurnThenThePick) {
    ASSERT_EQ(pick->alignTime, 0.5f);
    // The walk takes 2 m times 0.5 s per metre, so the feet are at z 1 after half a second and at
    // z 2 after a whole one. The turn lasts another alignTime, and then hacking starts. The extra
    // frames added to each wait cover the rounding of times to whole frames.
    pick->DetectLock(a);
    EXPECT_TRUE(pick->picking());
    Seconds(0.5f);
    EXPECT_NEAR(Feet().z, 1.0f, 0.1f);
    Seconds(0.5f + 1.0f / 60.0f);
    EXPECT_NEAR(Feet().z, 2.0f, 0.02f);
    EXPECT_FALSE(pick->hacking());
    Seconds(pick->alignTime + 2.0f / 60.0f);
    EXPECT_TRUE(pick->hacking());
    Seconds(pick->lockpickWaitTime + 2.0f / 60.0f);
    EXPECT_FALSE(pick->picking());
    // Only the face that was picked becomes active, although both carry the same number.
    EXPECT_TRUE(a->active());
    EXPECT_FALSE(b->active());
    // The lock's verdict ends the hacking.
    DoorCodes::UnlockAtomicLock(0);
    EXPECT_FALSE(pick->hacking());
}

TEST_F(AtomicPickTest, EitherVerdictOrTheBackOutEndsTheHacking) {
    for (int verdict = 0; verdict < 2; ++verdict) {
        SCOPED_TRACE(verdict);
        pick->DetectLock(a);
        // One second for the two metres to the stand, then the turn and a small margin.
        Seconds(1.0f + pick->alignTime + 0.1f);
        ASSERT_TRUE(pick->hacking());
        if (verdict == 0)
            DoorCodes::atomicLockEnded().Invoke();
        else
            DoorCodes::AtomicLockFailed(0);
        EXPECT_FALSE(pick->hacking());
        // Waits out the pick's own delay and the time a failed lock refuses picks, so the lock can
        // be picked again in the next round.
        Seconds(pick->lockpickWaitTime + a->_failWaitTime + 0.5f);
        Frames(kCooldownFrames);
    }
}

TEST_F(AtomicPickTest, ACatchOnTheApproachOpensNothing) {
    pick->DetectLock(a);
    Seconds(0.5f);
    actor->GetBehaviour<Actor_Caught>()->playerCaughtStartEvent.Invoke();
    EXPECT_FALSE(pick->picking());
    // Three seconds outlast the walk and the turn, so an approach that went on after the catch
    // would show up as hacking.
    Seconds(3.0f);
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(pick->hacking());
}

TEST_F(AtomicPickTest, AFailureRefusesThePickForTheFailWait) {
    a->StartLockPick();
    DoorCodes::AtomicLockFailed(0);
    Frames(1);
    EXPECT_FALSE(a->interactable());
    // This panel belongs to LockB, though LockA was picked: a failure of the number shows on the
    // opposite face too.
    EXPECT_TRUE(failed->activeSelf());
    // A refused lock is not even approached, so picking never starts.
    pick->DetectLock(a);
    EXPECT_FALSE(pick->picking());
    Seconds(a->_failWaitTime + 0.1f);
    EXPECT_TRUE(a->interactable());
    pick->DetectLock(a);
    EXPECT_TRUE(pick->picking());
}

TEST_F(AtomicPickTest, AWinShowsOnBothFacesAndOnlyThePickedFaceOpensTheDoorOnce) {
    b->StartLockPick();
    ASSERT_TRUE(b->active());
    DoorCodes::UnlockAtomicLock(0);
    EXPECT_TRUE(a->unlocked());
    EXPECT_TRUE(b->unlocked());
    EXPECT_FALSE(door->locked());
    // Both faces hear the verdict, but the door must be opened by one of them alone. If each
    // toggled it, the door would end up shut.
    EXPECT_TRUE(door->open);
    // A second verdict of the number changes nothing: the door stays open.
    DoorCodes::UnlockAtomicLock(0);
    EXPECT_TRUE(door->open);
    // A solved number is refused.
    Frames(2);
    a->StartLockPick();
    EXPECT_FALSE(a->active());
    pick->DetectLock(a);
    EXPECT_FALSE(pick->picking());
}

// The popup of a lock, with the one-puzzle database.
class AtomicPopupTest : public AtomicPickTest {
  protected:
    // Builds the popup from its template under a new canvas and lets one frame run. It returns
    // null if the template cannot be made, so callers assert the result. The check inside is an
    // EXPECT because a gtest ASSERT may only stand in a function that returns void.
    GamePopup_AtomicLock* Popup() {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        auto made =
            scenes().Instantiate("templates/ui/popups/atomic/Popup_Atomic_Test.json", canvas->transform());
        EXPECT_TRUE(made.ok());
        auto* popup = made.ok() ? (*made)->GetComponent<GamePopup_AtomicLock>() : nullptr;
        Frames(1);
        return popup;
    }
};

TEST_F(AtomicPopupTest, ClosesOnePointFourSecondsAfterAWinOrAFailWithItsVerdict) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win);
        // -1 means that the verdict has not come; otherwise the field holds the frame in which it
        // came.
        int unlockedAt = -1, failedAt = -1, frame = 0;
        DoorCodes::atomicLockUnlocked().AddListener(
            DoorCodes::IntEvent::Bind(pick, &unlockedAt, [&](int) { unlockedAt = frame; }));
        DoorCodes::atomicLockFailed().AddListener(
            DoorCodes::IntEvent::Bind(pick, &failedAt, [&](int) { failedAt = frame; }));
        auto* popup = Popup();
        ASSERT_NE(popup, nullptr);
        ASSERT_EQ(popup->_flashTime, 0.2f);
        auto* grid = popup->_gridController.get();
        ASSERT_EQ(grid->gridPoints().size(), 16u);
        // As the grid reports a completed chain or one broken on a gate.
        (win ? grid->winEvent : grid->breakChainEvent).Invoke();
        // The popup may be destroyed while it closes, and the reference then tests false where a
        // raw pointer would dangle. The limit of 200 frames ends the loop if the popup never
        // closes.
        engine::Ref<GamePopup_AtomicLock> ref(popup);
        while (ref && !ref->isClosing() && frame < 200) {
            Frames(1);
            ++frame;
        }
        // 1.4 seconds are 84 frames at 60 a second, with three frames of tolerance either way.
        EXPECT_NEAR(frame / 60.0f, 1.4f, 0.05f);
        // The verdict comes with the close.
        EXPECT_NEAR(win ? unlockedAt : failedAt, frame, 1);
        EXPECT_EQ(win ? failedAt : unlockedAt, -1);
        // The listeners write to variables of this round, so they must be gone before it ends.
        // Removal matches on the owner and the key, which is why an empty function will do here.
        DoorCodes::atomicLockUnlocked().RemoveListener(
            DoorCodes::IntEvent::Bind(pick, &unlockedAt, [](int) {}));
        DoorCodes::atomicLockFailed().RemoveListener(DoorCodes::IntEvent::Bind(pick, &failedAt, [](int) {}));
        Seconds(a->_failWaitTime + 0.5f);
        // The first round solves number 0, and a solved number is refused, so the codes are
        // renewed before the failing round.
        DoorCodes::GenerateDoorCodes();
        Frames(1);
    }
}

TEST_F(AtomicPopupTest, TheBackOutRaisesTheEndOnceAndFreesTheLock) {
    a->StartLockPick();
    ASSERT_TRUE(a->active());
    // A counter and not a flag, so a second raise while the popup closes would be noticed.
    int ended = 0;
    DoorCodes::atomicLockEnded().AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(pick, &ended, [&] { ++ended; }));
    auto* popup = Popup();
    ASSERT_NE(popup, nullptr);
    popup->BackOut();
    Frames(2);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(a->active());
}

}  // namespace
