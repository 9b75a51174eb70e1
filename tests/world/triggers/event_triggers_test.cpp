// The volumes that run lists or switch objects, and the five event-trigger components.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_event_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_operations.h"
#include "support/counted_game_event.h"
#include "support/engine_fixture.h"
#include "world/triggers/event_trigger_animation_event.h"
#include "world/triggers/event_trigger_on_disable.h"
#include "world/triggers/event_trigger_on_enable.h"
#include "world/triggers/event_trigger_start_multiple.h"
#include "world/triggers/event_trigger_ui_button.h"
#include "world/triggers/trigger_object_enable_object.h"
#include "world/triggers/trigger_object_multiple_game_events.h"

namespace {

// Fixture with one counted event and one actor in a fresh scene. The tests give List() to a
// component's event list and then read runs, so the count tells how often that component ran its
// list.
class EventTriggersTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        event.Make(eng(), "assets/test/ran.json");
        actor = engine::GameObject::Create("Walker")->AddComponent<Actor>();
    }
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> List() const { return event.List(); }
    quarb_test::CountedGameEvent event;
    Actor* actor = nullptr;
    // Bound to the counter inside event, so event must stay declared before it. Writing runs = 0
    // in a test resets the real counter.
    int& runs = event.runs;
};

TEST_F(EventTriggersTest, MultipleGameEventsRunsItsListsOnEntryLeavingAndForcedReset) {
    auto* volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject_MultipleGameEvents>();
    volume->_gameEventsToTrigger = List();
    volume->_gameEventsOnReset = List();
    // The reset list holds the same entry twice, so a reset adds 2 to the count and an entry adds
    // 1. That tells the two lists apart: 1 after entry, 3 after leaving, 5 after the forced reset.
    volume->_gameEventsOnReset.push_back(volume->_gameEventsOnReset[0]);
    volume->Trigger(actor);
    EXPECT_EQ(runs, 1);
    volume->Trigger(actor);  // still inside: no second entry
    EXPECT_EQ(runs, 1);
    volume->ResetTrigger(actor);
    EXPECT_EQ(runs, 3);
    volume->ForceReset();  // no actor: the reset list still runs
    EXPECT_EQ(runs, 5);
    volume->SetResettable(false);
    // The forced reset has cleared the actor, so this counts as a new entry and takes the count
    // from 5 to 6.
    volume->Trigger(actor);
    volume->ResetTrigger(actor);  // not resettable: the actor stays triggered, no reset list
    EXPECT_EQ(runs, 6);
}

TEST_F(EventTriggersTest, EnableObjectFollowsTheVolume) {
    // In the rows atStart equals enableOnStart, inside equals enableInTrigger and left is its
    // opposite. Leaving does not bring back the start state: the second row starts on and ends
    // off.
    struct Row {
        bool enableInTrigger, enableOnStart;
        bool atStart, inside, left;
    };
    const Row rows[] = {{true, false, false, true, false},
                        {true, true, true, true, false},
                        {false, true, true, false, true},
                        {false, false, false, false, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "in trigger " << r.enableInTrigger << ", on start " << r.enableOnStart);
        auto* volume = engine::GameObject::Create("Volume")->AddComponent<TriggerObject>();
        auto* target = engine::GameObject::Create("Target");
        auto* enabler = volume->gameObject()->AddComponent<TriggerObject_EnableObject>();
        enabler->_triggerObject = volume;
        enabler->_targetObject = target;
        enabler->_enableInTrigger = r.enableInTrigger;
        enabler->_enableOnStart = r.enableOnStart;
        // The fields are set before this frame, so the state checked next already reflects
        // enableOnStart, with no actor inside yet.
        Frames(1);
        EXPECT_EQ(target->activeSelf(), r.atStart);
        volume->Trigger(actor);
        EXPECT_EQ(target->activeSelf(), r.inside);
        volume->ResetTrigger(actor);
        EXPECT_EQ(target->activeSelf(), r.left);
    }
}

TEST_F(EventTriggersTest, EachEventTriggerRunsItsListAtItsMoment) {
    auto* host = engine::GameObject::Create("Host");
    // The host is inactive while the component is added, so the list is in place before the first
    // enable. On an active host that enable could come before the list was assigned.
    host->SetActive(false);
    auto* onEnable = host->AddComponent<EventTrigger_OnEnable>();
    onEnable->_eventTriggers = List();
    host->SetActive(true);
    EXPECT_EQ(runs, 1) << "on enable";
    onEnable->setEnabled(false);
    onEnable->setEnabled(true);
    EXPECT_EQ(runs, 2) << "on each enable";

    runs = 0;
    auto* start = engine::GameObject::Create("Start")->AddComponent<EventTrigger_StartMultiple>();
    start->_eventTriggers = List();
    // The list runs once during these frames. Switching the component off and on and running
    // another frame must leave the count at 1, unlike the on-enable trigger above.
    Frames(2);
    start->setEnabled(false);
    start->setEnabled(true);
    Frames(1);
    EXPECT_EQ(runs, 1) << "start, once";

    runs = 0;
    auto* anim = engine::GameObject::Create("Anim")->AddComponent<EventTrigger_AnimationEvent>();
    anim->_eventTriggers = List();
    engine::AnimationEvent ev;
    // The handler is found by this string, so the test also pins its spelling.
    ev.functionName = "ExecuteEvent";
    EXPECT_EQ(engine::AnimationEventRegistry::Dispatch(*anim->gameObject(), ev), 1);
    EXPECT_EQ(runs, 1) << "animation event";

    runs = 0;
    auto* button = engine::GameObject::Create("Button")->AddComponent<EventTrigger_UIButton>();
    button->_triggers = List();
    const auto* op = engine::ui::UiOperations::Find(button, "TriggerEvents");
    // Must be an ASSERT: op is dereferenced next, and a failed EXPECT would go on with a null
    // pointer.
    ASSERT_NE(op, nullptr);
    op->call(button, {});
    EXPECT_EQ(runs, 1) << "button";
}

TEST_F(EventTriggersTest, OnDisableRunsOnARealDisableOnlyAndSwitchesItsObjectOff) {
    auto* host = engine::GameObject::Create("Host");
    auto* onDisable = host->AddComponent<EventTrigger_OnDisable>();
    onDisable->_eventTriggers = List();
    Frames(1);
    // Only the component is disabled here, yet the whole host must end up inactive. The count of
    // exactly 1 also shows that the host going inactive does not run the list again.
    onDisable->setEnabled(false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(host->activeSelf());

    // Teardown is quiet: destroying the object, its parent, the component, or unloading.
    runs = 0;
    // Builds an enabled, active object with a filled list, so a teardown that did run the list
    // would show up in runs.
    auto make = [&](engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("Quiet");
        if (parent) go->transform()->SetParent(parent->transform());
        go->AddComponent<EventTrigger_OnDisable>()->_eventTriggers = List();
        return go;
    };
    engine::Object::Destroy(make(nullptr));
    auto* parent = engine::GameObject::Create("Parent");
    make(parent);
    engine::Object::Destroy(parent);
    engine::Object::Destroy(make(nullptr)->GetComponent<EventTrigger_OnDisable>());
    Frames(1);
    auto* other = scenes().CreateScene("Other");
    // Other is made active before the object is created, so that the object belongs to the scene
    // unloaded below.
    scenes().SetActiveScene(other);
    make(nullptr);
    Frames(1);
    scenes().UnloadSceneNow(other);
    // One check covers all the teardown cases, so a failure here does not say which of them ran
    // the list.
    EXPECT_EQ(runs, 0);
}

}  // namespace
