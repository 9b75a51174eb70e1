/*
 * Drives one TriggerObject by hand with two actors and checks which notifications come out. The
 * listeners on its entry and exit events append "enter" or "exit" to a shared log, and the tests
 * compare that log or its length along with HasTriggered.
 */
#include "world/triggers/trigger_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/framework/actor.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

// Global because the listeners are static functions without access to the fixture. It outlives a
// single test, so SetUp has to clear it.
std::vector<std::string> g_events;

class TriggerObjectTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        trigger = engine::GameObject::Create("Volume")->AddComponent<TriggerObject>();
        trigger->triggerEvent.AddListener(&Entered);
        trigger->triggerExitEvent.AddListener(&Left);
        a = engine::GameObject::Create("A")->AddComponent<Actor>();
        b = engine::GameObject::Create("B")->AddComponent<Actor>();
    }
    static void Entered(TriggerObject*) { g_events.push_back("enter"); }
    static void Left(TriggerObject*) { g_events.push_back("exit"); }
    TriggerObject* trigger = nullptr;
    Actor* a = nullptr;
    Actor* b = nullptr;
};

TEST_F(TriggerObjectTest, AnActorTriggersOnceUntilItLeaves) {
    trigger->Trigger(a);
    trigger->Trigger(a);
    EXPECT_EQ(trigger->lastActor(), a);
    EXPECT_TRUE(trigger->HasTriggered(a));
    trigger->Trigger(b);
    EXPECT_EQ(trigger->lastActor(), b);
    trigger->ResetTrigger(a);
    EXPECT_FALSE(trigger->HasTriggered(a));
    EXPECT_TRUE(trigger->HasTriggered(b));
    trigger->Trigger(a);
    // In order: a enters, its repeat adds nothing, b enters, a leaves, a enters again.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter", "enter", "exit", "enter"}));
}

TEST_F(TriggerObjectTest, NotResettableTriggersOnlyOncePerActorButStillReportsLeaving) {
    trigger->SetResettable(false);
    trigger->Trigger(a);
    trigger->ResetTrigger(a);
    trigger->Trigger(a);
    EXPECT_TRUE(trigger->HasTriggered(a));
    // Leaving is reported, but a still counts as triggered, so its second entry adds nothing.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(TriggerObjectTest, AnActorThatIsGoneNoLongerCounts) {
    trigger->Trigger(a);
    engine::Object::DestroyImmediate(a->gameObject());
    trigger->Trigger(b);
    EXPECT_TRUE(trigger->HasTriggered(b));
    // The two entries only: destroying a while it was inside reports no exit.
    EXPECT_EQ(g_events.size(), 2u);
}

}  // namespace
