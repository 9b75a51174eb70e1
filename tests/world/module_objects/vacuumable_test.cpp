/*
 * Applies scripted suction to vacuumable targets and checks the amount they gain, how they finish
 * or drain, and the events and coins that follow, then checks a door held shut by several slimes.
 * A test builds a target, sets its fields, and then steps a frame before the first suction.
 * Suction means calling Vacuuming frame by frame with a strength; the amount grows by strength
 * times seconds divided by timeToVacuum. Coins, the random state and the door-unlocked event are
 * static, so they carry over between loop passes unless the code resets them or measures a
 * difference.
 */
#include <gtest/gtest.h>

#include "engine/core/asset_database.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "engine/render/mesh_filter.h"
#include "systems/profile/coins.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/door_lock_vacuumables.h"
#include "world/module_objects/module_object_fixture.h"
#include "world/module_objects/vacuumable_door_slime.h"
#include "world/module_objects/vacuumable_quarb.h"
#include "world/module_objects/vacuumable_slime.h"
#include "world/module_objects/vacuumable_slime_decoration.h"
#include "world/module_objects/vacuumable_slime_fam.h"

namespace {

class VacuumableTest : public quarb_test::ModuleObjectFixture {
  protected:
    template <class T>
    T* Make(const char* name, float timeToVacuum = 1.0f) {
        auto* v = Solid(name, {0, 0.1f, 2})->AddComponent<T>();
        v->timeToVacuum = timeToVacuum;
        return v;
    }
    // The counter's address serves as both arguments that identify the binding, and the lambda
    // holds the counter by reference, so the counter must outlive the last raise of the event.
    static int Count(Orvak::Common::Utility::SecureEvent<>& e, int& counter) {
        e.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(&counter, &counter, [&counter] { ++counter; }));
        return 0;
    }
};

TEST_F(VacuumableTest, APuddleShrinksAndFinishesByItselfFrom98Percent) {
    auto* visual = Object("Visual");
    visual->transform()->setLocalScale({2, 1, 2});
    auto* puddle = Make<Vacuumable_Slime>("Puddle");
    puddle->_visual = visual;
    Frames(1);
    int done = 0;
    Count(puddle->vacuumed, done);
    // Half a second at strength 1 with timeToVacuum 1 gives 0.5, and the visual's x scale drops
    // with it from 2 to about 1.
    ForSeconds(0.5f, [&] { puddle->Vacuuming(nullptr, 1.0f); });
    EXPECT_NEAR(puddle->vacuumAmount(), 0.5f, 0.02f);
    EXPECT_NEAR(visual->transform()->localScale().x, 1.0f, 0.05f);
    // Stops at the first frame at or past 0.98, so whatever is still to be filled after this loop
    // comes from the target itself.
    while (puddle->vacuumAmount() < 0.98f) {
        puddle->Vacuuming(nullptr, 1.0f);
        Frames(1);
    }
    // The beam leaves: it fills by itself and is gone.
    EXPECT_TRUE(puddle->isFinishing());
    // At most 0.02 is left, about 0.02 s at one per second, so 0.1 s is ample for it to complete.
    Seconds(0.1f);
    EXPECT_TRUE(puddle->vacuumComplete());
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(puddle->gameObject()->activeSelf());
}

TEST_F(VacuumableTest, TheUltraVacuumFillsInAQuarterOfTheTime) {
    auto* puddle = Make<Vacuumable_Slime>("Puddle", 2.0f);
    Frames(1);
    // 0.25 s times strength 4, divided by the 2 s this puddle needs, is 0.5.
    ForSeconds(0.25f, [&] { puddle->Vacuuming(nullptr, 4.0f); });
    EXPECT_NEAR(puddle->vacuumAmount(), 0.5f, 0.02f);
}

TEST_F(VacuumableTest, AMissingTimeToVacuumReadsAsOneSecond) {
    auto* puddle = Make<Vacuumable_Slime>("Puddle", 0.0f);
    Frames(1);
    // Gives the same 0.5 that a timeToVacuum of 1 would, so zero neither blocks the suction nor
    // completes it at once.
    ForSeconds(0.5f, [&] { puddle->Vacuuming(nullptr, 1.0f); });
    EXPECT_NEAR(puddle->vacuumAmount(), 0.5f, 0.02f);
}

TEST_F(VacuumableTest, TheMonsterKeepsItsAmountBrieflyThenDrains) {
    auto* monster = Make<Vacuumable_Quarb>("Monster");
    Frames(1);
    while (monster->vacuumAmount() < 0.5f) {
        monster->Vacuuming(nullptr, 1.0f);
        Frames(1);
    }
    const float held = monster->vacuumAmount();
    // Still inside the holding time, so the amount must be unchanged; the following 0.3 s covers
    // the rest of the hold and a drain from about 0.5 down to exactly zero.
    Seconds(0.08f);
    EXPECT_FLOAT_EQ(monster->vacuumAmount(), held);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(monster->vacuumAmount(), 0.0f);
}

TEST_F(VacuumableTest, ADrainingTargetBelowTheShareStopsFinishingAndCanBeVacuumedAgain) {
    // Drains at 2 per second, far faster than the finishing fills it (0.1 per second).
    auto* fam = Make<Vacuumable_SlimeFam>("Family", 10.0f);
    Frames(1);
    while (fam->vacuumAmount() < 0.98f) {
        // Strength 5 over 10 s gains 0.5 per second, so reaching 0.98 takes about two seconds of
        // suction.
        fam->Vacuuming(nullptr, 5.0f);
        Frames(1);
    }
    ASSERT_TRUE(fam->isFinishing());
    Seconds(0.5f);
    EXPECT_FALSE(fam->isFinishing());
    EXPECT_LT(fam->vacuumAmount(), 0.98f);
    // Read just before a single call with no frame in between, so the rise has to come from
    // Vacuuming itself.
    const float before = fam->vacuumAmount();
    fam->Vacuuming(nullptr, 1.0f);
    EXPECT_GT(fam->vacuumAmount(), before);
}

TEST_F(VacuumableTest, AFamilySlimeRaisesItsEventsAndCompletesOnce) {
    auto* fam = Make<Vacuumable_SlimeFam>("Family", 0.5f);
    Frames(1);
    int frames = 0, complete = 0;
    Count(fam->vacuumingEvent, frames);
    Count(fam->vacuumCompleteEvent, complete);
    // One second is 60 calls, and the slime is full after about 30 of them. The per-frame event
    // still counts all 60, while completion must be raised once.
    ForSeconds(1.0f, [&] { fam->Vacuuming(nullptr, 1.0f); });
    EXPECT_EQ(frames, 60);
    EXPECT_EQ(complete, 1);
    EXPECT_TRUE(fam->vacuumComplete());
}

TEST_F(VacuumableTest, ADecorationRollsForCoinsAndAlwaysPaysWithDebug) {
    Coins::ResetCoins();
    struct Row {
        bool debug;
        uint32_t seed;
        bool pays;
    };
    // Both rows use the same seed and a reward percentage of zero, so the debug flag is the one
    // thing that can make a row pay.
    for (auto row : {Row{true, 1, true}, Row{false, 1, false}}) {
        SCOPED_TRACE(row.debug);
        engine::Random::InitState(row.seed);
        auto* furniture = Object("Dresser");
        auto* visual = Object("Splat");
        visual->transform()->SetParent(furniture->transform());
        auto* deco = Make<Vacuumable_SlimeDecoration>("Deco", 0.2f);
        deco->transform()->SetParent(visual->transform());
        deco->_visual = visual;
        deco->_debug = row.debug;
        deco->_rewardPercentage = 0.0f;
        deco->_coinsPrefab =
            engine::Engine::Current().assets().LoadTemplate("templates/multitool/fx/CoinBurst.json").value();
        // The first frame renames the decoration after its visual and moves it from under the
        // visual to the visual's own parent, the furniture.
        Frames(1);
        EXPECT_EQ(deco->gameObject()->name(), "Splat Vacuumable");
        EXPECT_EQ(deco->transform()->parent(), furniture->transform());
        // The total carries over from the first row to the second, so the payment is measured as a
        // difference.
        const int before = Coins::numCoins();
        ForSeconds(0.5f, [&] { deco->Vacuuming(nullptr, 1.0f); });
        EXPECT_FALSE(visual->activeSelf());
        const int paid = Coins::numCoins() - before;
        if (row.pays) {
            EXPECT_GE(paid, 1);
            EXPECT_LE(paid, 3);
        } else {
            EXPECT_EQ(paid, 0);
        }
        int bursts = 0;
        for (auto* go : engine::Engine::Current().scenes().activeScene()->GetRootGameObjects())
            bursts += go->name() == "CoinBurst";
        EXPECT_EQ(bursts, row.pays ? 2 : 0);
        // The first row leaves two bursts in the scene, which would spoil the count of zero
        // expected in the second.
        for (auto* go : engine::Engine::Current().scenes().activeScene()->GetRootGameObjects())
            if (go->name() == "CoinBurst") engine::Object::DestroyImmediate(go);
    }
}

class DoorLockTest : public VacuumableTest {
  protected:
    Interactable_Door* Door() {
        auto* door = Solid("Door", {0, 1, 0}, "Door")->AddComponent<Interactable_Door>();
        // Set before the first frame, so that the door is already locked when the test looks at
        // it.
        door->_lockedAtStart = true;
        return door;
    }
};

TEST_F(DoorLockTest, ThreeSlimesOpenTheDoorOnTheThirdAndACinematicDoorStaysShut) {
    for (bool cinematic : {false, true}) {
        SCOPED_TRACE(cinematic);
        auto* door = Door();
        auto* goo = Object("Goo");
        auto* lock = Object("Lock")->AddComponent<DoorLock_Vacuumables>();
        std::vector<Vacuumable_DoorSlime*> slimes;
        for (int i = 0; i < 3; ++i) {
            slimes.push_back(Make<Vacuumable_DoorSlime>("Slime", 0.2f));
            lock->_vacuumables.emplace_back(slimes.back());
        }
        lock->_vacuumables.emplace_back(slimes.front());  // listed twice: needed once
        lock->_door = door;
        lock->_slimeDoors = {goo};
        lock->_cinematicDoor = cinematic;
        int unlocked = 0;
        // The event is shared by all locks, so the listener counts a raise only when it names this
        // lock.
        DoorLock_Vacuumables::doorUnlockedEvent().AddListener(DoorLockEvent::Bind(
            &unlocked, &unlocked, [&](DoorLock_Vacuumables* l) { unlocked += l == lock; }));
        Frames(1);
        ASSERT_TRUE(door->locked());
        EXPECT_EQ(lock->slimesRequired(), 3);
        for (int i = 0; i < 3; ++i) {
            // 0.3 s is more than the 0.2 s a slime needs, so one slime clears per pass; the door
            // stays locked for i = 0 and 1 and unlocks at i = 2.
            ForSeconds(0.3f, [&] { slimes[static_cast<size_t>(i)]->Vacuuming(nullptr, 1.0f); });
            EXPECT_EQ(lock->slimesCleared(), i + 1);
            EXPECT_EQ(door->locked(), i < 2);
        }
        // Both kinds of door are unlocked by now, but the cinematic one is not swung open, while
        // the goo is hidden either way.
        EXPECT_EQ(door->open, !cinematic);
        EXPECT_FALSE(goo->activeSelf());
        EXPECT_EQ(unlocked, 1);
        // The listener refers to locals of this loop pass, so it must be gone before they are.
        DoorLock_Vacuumables::doorUnlockedEvent().RemoveAllListeners();
    }
}

TEST_F(DoorLockTest, TheGooShrinksTowardTheCurveAndVanishesAtTheEnd) {
    auto* gooObject = Object("GooSheet");
    gooObject->AddComponent<engine::MeshFilter>()->setPrimitive(engine::PrimitiveType::Cube);
    auto* goo = gooObject->AddComponent<engine::SkinnedMeshRenderer>();
    goo->blendShapes = {{"Shrink", {1, 0.05f, 1}, {0, -0.45f, 0}}};
    auto* slime = Make<Vacuumable_DoorSlime>("Slime", 1.0f);
    slime->_gooMeshes = {goo};
    Frames(1);
    ForSeconds(0.5f, [&] { slime->Vacuuming(nullptr, 1.0f); });
    // Half the amount gives a weight of about 45 rather than 50, because the weight follows a
    // curve and not the amount directly.
    EXPECT_NEAR(slime->targetWeight(), 45.0f, 1.5f);
    Seconds(1.0f);
    EXPECT_NEAR(goo->GetBlendShapeWeight(0), slime->targetWeight(), 0.5f);
    // 0.6 s more is enough because the slime keeps what it had: 0.5 + 0.6 passes 1, and the weight
    // ends at exactly 100.
    ForSeconds(0.6f, [&] { slime->Vacuuming(nullptr, 1.0f); });
    EXPECT_FLOAT_EQ(slime->targetWeight(), 100.0f);
}

}  // namespace
