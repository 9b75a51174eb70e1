// The scares with forced draws: the probability and once rules, the door event's quiet cases and
// alternate list, and the stay trigger's cooldown.
#include "world/spooky/spooky_event.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/particle_burst.h"
#include "support/counted_game_event.h"
#include "support/engine_fixture.h"
#include "world/spooky/spooky_event_animation_triggers.h"
#include "world/spooky/spooky_event_doors.h"
#include "world/spooky/spooky_event_particle_triggers.h"
#include "world/spooky/spooky_event_stay_trigger.h"

namespace {

// Walks an actor in and out of trigger volumes and counts how often the scares' event lists run.
// SetUp() makes the scene, two counted events and the actor; a test then makes a scare, fills its
// fields, steps one frame and only then enters the volume. Random choices are fixed through the
// static `forcedDraws`, whose first value is held against the trigger probability and, for doors,
// whose second picks the alternate list. The stay trigger is driven by frames spent inside
// instead.
class SpookyEventTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // An active scene must exist before the actor, since new objects are created in it.
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        main.Make(eng(), "assets/test/main.json");
        alternate.Make(eng(), "assets/test/alt.json");
        actor = engine::GameObject::Create("Walker")->AddComponent<Actor>();
    }
    // Puts the volume and the scare on one object and links them before the first frame. Other
    // fields are left to the test, which must set them before it steps.
    template <class T>
    T* Make() {
        auto* go = engine::GameObject::Create("Scare");
        auto* volume = go->AddComponent<TriggerObject>();
        auto* scare = go->AddComponent<T>();
        scare->_trigger = volume;
        return scare;
    }
    // Enters and leaves with no frame between, so one call is exactly one entry.
    void Walk(SpookyEvent* scare) {
        scare->_trigger->Trigger(actor);
        scare->_trigger->ResetTrigger(actor);
    }

    quarb_test::CountedGameEvent main, alternate;
    // Short names for the counters inside the two events. They are declared after the events
    // because members are initialised in that order.
    int& mainRuns = main.runs;
    int& alternateRuns = alternate.runs;
    Actor* actor = nullptr;
};

TEST_F(SpookyEventTest, FiresWhenTheDrawIsAtMostTheProbabilityAndOnlyOnce) {
    struct Row {
        float probability, draw;
        bool debug;
        int runsAfterTwoEntries;
    };
    // The comparison includes equality: at 0.4 a draw of 0.4 fires and 0.41 does not, and at 0
    // only a draw of exactly 0 can. Without debug the second entry adds nothing, so the count
    // stops at 1.
    const Row rows[] = {
        {1.0f, 1.0f, false, 1},  // certain: the first entry, never again
        {0.0f, 0.0f, false, 1},  // never, but a draw of exactly 0
        {0.0f, 0.01f, false, 0}, {0.4f, 0.4f, false, 1},
        {0.4f, 0.41f, false, 0}, {0.0f, 0.9f, true, 2},  // debug: every entry, whatever the draw
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "p " << r.probability << ", draw " << r.draw << ", debug " << r.debug);
        // The counter is shared by the rows and must be zeroed, while the once rule starts afresh
        // because each row makes its own scare.
        mainRuns = 0;
        auto* scare = Make<SpookyEvent_AnimationTriggers>();
        scare->_triggerProbability = r.probability;
        scare->_debug = r.debug;
        scare->_activateTriggers = main.List();
        Frames(1);
        SpookyEvent::forcedDraws = {r.draw, 1.0f};
        Walk(scare);
        // The draws are set again so that the second entry meets the same values as the first;
        // only the once rule can then hold it back.
        SpookyEvent::forcedDraws = {r.draw, 1.0f};
        Walk(scare);
        EXPECT_EQ(mainRuns, r.runsAfterTwoEntries);
    }
}

TEST_F(SpookyEventTest, AnimationAndParticleKindsPlayTheirParts) {
    auto* scare = Make<SpookyEvent_AnimationTriggers>();
    auto* anim = engine::GameObject::Create("Portrait")->AddComponent<SimplerAnimation>();
    scare->_animationOnActivate = anim;
    // At probability 1 any draw passes, so this test needs no forced ones.
    scare->_triggerProbability = 1.0f;
    auto* dust = Make<SpookyEvent_ParticleTriggers>();
    dust->_particles = engine::GameObject::Create("Dust")->AddComponent<engine::ParticleBurst>();
    dust->_activateTriggers = main.List();
    dust->_triggerProbability = 1.0f;
    Frames(1);
    Walk(scare);
    Walk(dust);
    EXPECT_TRUE(anim->playing());
    EXPECT_GT(dust->_particles->particleCount(), 0);
    // Only the dust scare was given the list, so the single run is its own.
    EXPECT_EQ(mainRuns, 1);
}

TEST_F(SpookyEventTest, DoorEventIsQuietAtAnOpenDoorAndPlaysTheAlternateAtADrawUpTo075) {
    struct Row {
        bool hasDoor, open, neverActivate;
        float alternateDraw;
        int mainRuns, alternateRuns;
    };
    // The first two rows bracket the limit: 0.75 still plays the alternate and 0.76 the main list.
    // The other three are quiet although a draw of 0 would pass.
    const Row rows[] = {{true, false, false, 0.75f, 0, 1},
                        {true, false, false, 0.76f, 1, 0},
                        {true, true, false, 0.0f, 0, 0},
                        {true, false, true, 0.0f, 0, 0},
                        {false, false, false, 0.0f, 0, 0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "door " << r.hasDoor << ", open " << r.open << ", never "
                                        << r.neverActivate << ", draw " << r.alternateDraw);
        mainRuns = alternateRuns = 0;
        auto* scare = Make<SpookyEvent_Doors>();
        if (r.hasDoor) {
            scare->_door = engine::GameObject::Create("Door")->AddComponent<Interactable_Door>();
            scare->_door->open = r.open;
        }
        scare->_neverActivate = r.neverActivate;
        scare->_triggerProbability = 1.0f;
        scare->_activateTriggers = main.List();
        scare->_alternateTriggers = alternate.List();
        Frames(1);
        // The first draw always passes the probability of 1, which leaves the second to choose
        // between the lists.
        SpookyEvent::forcedDraws = {0.0f, r.alternateDraw};
        Walk(scare);
        EXPECT_EQ(mainRuns, r.mainRuns);
        EXPECT_EQ(alternateRuns, r.alternateRuns);
        // A quiet entry must not mark the scare as triggered.
        EXPECT_EQ(scare->eventTriggered(), r.mainRuns + r.alternateRuns > 0);
    }
}

TEST_F(SpookyEventTest, StayTriggerFiresEveryCooldownWhileInsideAndLeavingPausesIt) {
    auto* scare = Make<SpookyEvent_StayTrigger>();
    // Equal ends take the chance out of the drawn cooldown, which is then 2 s each time.
    scare->_cooldownRange = {2.0f, 2.0f};
    SpookyEvent_StayTrigger::EventParameters p;
    p.activateTriggers = main.List();
    scare->_spookyEvents = {p};
    Frames(1);
    scare->_trigger->Trigger(actor);
    Frames(60 * 2 + 2);  // the first frame to find the timer below 0
    EXPECT_EQ(mainRuns, 1);
    Frames(60);
    scare->_trigger->ResetTrigger(actor);  // half way through the next cooldown
    Frames(600);
    EXPECT_EQ(mainRuns, 1) << "paused outside";
    // 60 of the next 120 frames were spent inside, so about 1 s is left, and the 600 outside took
    // nothing off. The tolerance is 3 frames.
    EXPECT_NEAR(scare->cooldownTimer(), 1.0f, 0.05f);
    scare->_trigger->Trigger(actor);
    // The rest of the paused cooldown is about 60 frames, so 65 are enough only if it resumes and
    // does not start again from 2 s.
    Frames(60 + 5);
    EXPECT_EQ(mainRuns, 2);
    Frames(60 * 2 + 2);
    EXPECT_EQ(mainRuns, 3);
}

TEST_F(SpookyEventTest, StayTriggerRangeTheWrongWayRoundIsSwappedAndAnEmptyListNeverFires) {
    auto* swapped = Make<SpookyEvent_StayTrigger>();
    swapped->_cooldownRange = {15.0f, 8.0f};
    auto* empty = Make<SpookyEvent_StayTrigger>();
    empty->_cooldownRange = {0.0f, 0.0f};
    Frames(1);
    // Nobody is inside, so the timer still holds its drawn value, which must lie between 8 and 15.
    EXPECT_GE(swapped->cooldownTimer(), 8.0f);
    EXPECT_LE(swapped->cooldownTimer(), 15.0f);
    // A zero range makes the cooldown due almost at once, so these 30 frames test the empty list
    // itself.
    empty->_trigger->Trigger(actor);
    Frames(30);
    EXPECT_EQ(mainRuns, 0);
}

}  // namespace
