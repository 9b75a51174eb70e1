/*
 * Tests how game events travel from a trigger, or a direct Invoke, to their listeners. Triggers
 * pair an event asset with a delay and a payload; Execute runs a list of them one after another,
 * and frames must be run for delays to pass. Listeners are either lambdas that record times or
 * counts, or EventProbe components that keep the payload they received. Other tests cover payload
 * reads by type, the clean-up of undeclared ids and the type lookups on event assets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset_database.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "support/engine_fixture.h"

namespace {

using namespace Orvak::Common::GameEvents;

// Counts its calls and keeps a copy of the last payload, so that a test can inspect it after the
// raise is over.
class EventProbe : public engine::Behaviour {
    ENGINE_TYPE(EventProbe, engine::Behaviour)
  public:
    void Received(const GameEventInfo& info) {
        ++calls;
        last = info;
    }
    int calls = 0;
    GameEventInfo last;
};
ENGINE_REGISTER_TYPE(EventProbe);

class GameEventBusTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_->RunFrame();
    }

    // The asset database takes ownership of the event; the returned pointer is a plain view of it.
    // Two events in one test need different paths, as "scaled" and "unscaled" have.
    GameEventData* MakeEvent(const std::string& path) {
        return static_cast<GameEventData*>(
            engine_->assets().Add(std::make_unique<GameEventData>(), "assets/test/" + path + ".json"));
    }
    // Records the scaled time of every raise of `e`.
    void RecordTimes(GameEventData* e) {
        GameEventManager::AddListener(e, GameEvent::Bind(this, &times_, [this](const GameEventInfo&) {
                                          times_.push_back(engine::Time::timeAsDouble());
                                      }));
    }
    static GameEventTrigger MakeTrigger(
        GameEventData* e, float delay, GameEventTrigger::TimeType type = GameEventTrigger::TimeType::Scaled) {
        GameEventTrigger t;
        t.gameEventData = e;
        t.delay = delay;
        t.delayType = type;
        return t;
    }
    void RunSeconds(double seconds) {
        // The division is cut to whole frames, so one is added to cover the remainder. With frames
        // of 0.25 s, 0.6 s gives 2 + 1 = 3 frames, or 0.75 s; 3.5 s gives 14 + 1 = 15. Tests
        // therefore ask for slightly more time than the delay they wait for.
        int frames = static_cast<int>(seconds / engine_->config().headlessFrameTime) + 1;
        engine_->RunFrames(frames);
    }

    std::vector<double> times_;
};

TEST_F(GameEventBusTest, DelaysAddUpAlongTheList) {
    auto* e = MakeEvent("a");
    RecordTimes(e);
    const double start = engine::Time::timeAsDouble();
    // Each delay counts from the trigger before it, so the raises are due at 0, 0 + 1 = 1 and 1 +
    // 2 = 3 seconds.
    GameEventManager::Execute({MakeTrigger(e, 0), MakeTrigger(e, 1), MakeTrigger(e, 2)});
    ASSERT_EQ(times_.size(), 1u) << "a trigger without a delay fires before Execute returns";
    RunSeconds(3.5);
    ASSERT_EQ(times_.size(), 3u);
    const double frame = engine_->config().headlessFrameTime;
    const double expected[] = {0.0, 1.0, 3.0};
    for (size_t i = 0; i < 3; ++i) {
        // A raise may not come early, apart from rounding, and may be late by less than two
        // frames, because waits are checked once per frame. The last one must land between 3 s and
        // 3 s plus two frames.
        EXPECT_GE(times_[i] - start, expected[i] - 1e-6) << "trigger " << i;
        EXPECT_LT(times_[i] - start, expected[i] + 2 * frame) << "trigger " << i;
    }
}

TEST_F(GameEventBusTest, DelayBelowAMillisecondFiresInTheSameFrame) {
    auto* e = MakeEvent("a");
    RecordTimes(e);
    // No frame runs in this test, so a raise that was put off at all would be missing from the
    // counts: one from this trigger, then two more from the list.
    auto t = MakeTrigger(e, 0.0009f);
    t.Trigger(true);
    EXPECT_EQ(times_.size(), 1u);
    GameEventManager::Execute({MakeTrigger(e, 0), MakeTrigger(e, 0.0005f)});
    EXPECT_EQ(times_.size(), 3u);
}

TEST_F(GameEventBusTest, TriggerWithDelayWaitsThenFires) {
    auto* e = MakeEvent("a");
    RecordTimes(e);
    // The trigger is a temporary that is gone after this statement, so the pending raise must not
    // depend on it.
    MakeTrigger(e, 0.5f).Trigger(true);
    EXPECT_TRUE(times_.empty());
    RunSeconds(0.6);
    EXPECT_EQ(times_.size(), 1u);
}

TEST_F(GameEventBusTest, ScaledDelaysStandStillAtTimeScaleZero) {
    auto* scaled = MakeEvent("scaled");
    auto* unscaled = MakeEvent("unscaled");
    int scaledCalls = 0, unscaledCalls = 0;
    GameEventManager::AddListener(scaled, GameEvent::Bind(this, &scaledCalls, [&](auto&) { ++scaledCalls; }));
    GameEventManager::AddListener(unscaled,
                                  GameEvent::Bind(this, &unscaledCalls, [&](auto&) { ++unscaledCalls; }));
    // Frames keep running at scale zero and unscaled time moves on, so 2 s of frames are enough
    // for the unscaled delay while the scaled one makes no progress.
    engine::Time::setTimeScale(0.0f);
    GameEventManager::Execute({MakeTrigger(scaled, 1.0f, GameEventTrigger::TimeType::Scaled)});
    GameEventManager::Execute({MakeTrigger(unscaled, 1.0f, GameEventTrigger::TimeType::Unscaled)});
    RunSeconds(2.0);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
    engine::Time::setTimeScale(1.0f);
    // The scaled wait still has its full second to go, which 1.1 s covers.
    RunSeconds(1.1);
    EXPECT_EQ(scaledCalls, 1);
}

TEST_F(GameEventBusTest, PayloadIsBuiltAgainWhenADelayedTriggerFires) {
    auto* e = MakeEvent("a");
    auto* go = engine::GameObject::Create("Probe");
    auto* probe = go->AddComponent<EventProbe>();
    e->AddListener(probe, &EventProbe::Received);
    auto* target = engine::GameObject::Create("Target");
    auto t = MakeTrigger(e, 0.1f);
    t.ints.push_back({"Coins", 5});
    t.objects.push_back({"Object", target});
    t.Trigger(true);
    // The target goes away while the trigger is waiting. A payload made at the moment of firing
    // keeps the id but holds nothing under it, which is why HasObject is true and GetObject gives
    // null.
    engine::Object::Destroy(target);
    RunSeconds(0.2);
    // Stops here if the raise never came, since the payload would then be the empty default.
    ASSERT_EQ(probe->calls, 1);
    EXPECT_EQ(probe->last.GetInt("Coins"), 5);
    EXPECT_TRUE(probe->last.HasObject("Object"));
    EXPECT_EQ(probe->last.GetObject("Object"), nullptr);
}

TEST_F(GameEventBusTest, ListenerOfADestroyedComponentIsNotCalled) {
    auto* e = MakeEvent("a");
    auto* go = engine::GameObject::Create("Probe");
    auto* gone = go->AddComponent<EventProbe>();
    auto* stays = engine::GameObject::Create("Other")->AddComponent<EventProbe>();
    e->AddListener(gone, &EventProbe::Received);
    e->AddListener(stays, &EventProbe::Received);
    engine::Object::Destroy(gone);
    // Destroy takes full effect once a frame has run. The destroyed probe was added first, so the
    // raise has to get past it to reach the other one; its own counter can no longer be read.
    engine_->RunFrame();
    GameEventManager::Invoke(e, {});
    EXPECT_EQ(stays->calls, 1);
}

TEST_F(GameEventBusTest, SameListenerTwiceIsCalledOnce) {
    auto* e = MakeEvent("a");
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<EventProbe>();
    e->AddListener(probe, &EventProbe::Received);
    // The same component and method, added once through the event and once through the manager,
    // count as one listener. A single RemoveListener is then enough to silence it, and the count
    // stays at 1.
    GameEventManager::AddListener(e, probe, &EventProbe::Received);
    GameEventManager::Invoke(e, {});
    EXPECT_EQ(probe->calls, 1);
    GameEventManager::RemoveListener(e, probe, &EventProbe::Received);
    GameEventManager::Invoke(e, {});
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(GameEventBusTest, EventsWithoutListenersAndEmptyListsDoNothing) {
    auto* e = MakeEvent("a");
    GameEventManager::Invoke(e, {});
    // Raising an event nobody listens to must not leave an entry behind in the manager.
    EXPECT_EQ(GameEventManager::Find(e), nullptr);
    bool called = false;
    GameEventManager::Execute({});
    GameEventManager::Execute({}, [&] { called = true; });
    EXPECT_TRUE(called) << "an empty list is done at once";
}

TEST_F(GameEventBusTest, CallbackRunsAfterTheLastTrigger) {
    auto* e = MakeEvent("a");
    RecordTimes(e);
    size_t firedBeforeCallback = 0;
    // The callback stores how many raises it has seen. A value of 2 means it waited for the
    // delayed trigger, while 1 would mean it ran right after the first.
    GameEventManager::Execute({MakeTrigger(e, 0), MakeTrigger(e, 0.5f)},
                              [&] { firedBeforeCallback = times_.size(); });
    RunSeconds(1.0);
    EXPECT_EQ(firedBeforeCallback, 2u);
}

TEST_F(GameEventBusTest, ListOutlivesTheObjectThatStartedIt) {
    auto* e = MakeEvent("a");
    RecordTimes(e);
    auto* holder = engine::GameObject::Create("Holder");
    {
        // The list is destroyed at the end of this block, half a second before its trigger is due,
        // so Execute has to keep what it needs for itself.
        std::vector<GameEventTrigger> list = {MakeTrigger(e, 0.5f)};
        GameEventManager::Execute(list);
    }
    engine::Object::Destroy(holder);
    RunSeconds(1.0);
    EXPECT_EQ(times_.size(), 1u);
}

TEST_F(GameEventBusTest, TypedObjectReads) {
    auto* go = engine::GameObject::Create("Thing");
    auto* probe = go->AddComponent<EventProbe>();
    auto* asset = MakeEvent("data");
    GameEventInfo info;
    info.PutObject("Object", go);
    info.PutObject("Component", probe);
    info.PutObject("Asset", asset);
    info.PutObject("Nothing", nullptr);
    EXPECT_EQ(info.GetObject<engine::GameObject>("Object"), go);
    EXPECT_EQ(info.GetObject<EventProbe>("Object"), probe) << "a scene object stands for its components";
    // The reverse also holds: a component read as a GameObject gives the object it sits on.
    EXPECT_EQ(info.GetObject<engine::GameObject>("Component"), go);
    EXPECT_EQ(info.GetObject<GameEventData>("Asset"), asset);
    // An id stored with null and an id never stored read the same here; HasObject tells them
    // apart.
    EXPECT_EQ(info.GetObject<engine::GameObject>("Nothing"), nullptr);
    EXPECT_EQ(info.GetObject<engine::GameObject>("Absent"), nullptr);
    engine::Log::StartCapture();
    // A stored object of the wrong kind reads as null and also logs a message that names both
    // types.
    EXPECT_EQ(info.GetObject<engine::GameObject>("Asset"), nullptr);
    EXPECT_TRUE(engine::Log::CapturedContains("is a GameEventData, not a GameObject"));
    engine::Log::StopCapture();
    // The reference reads as null from the moment Destroy is called, and still does after the
    // frame that removes the object. The component stored beside it goes with its owner.
    engine::Object::Destroy(go);
    EXPECT_EQ(info.GetObject<engine::GameObject>("Object"), nullptr) << "being destroyed";
    engine_->RunFrame();
    EXPECT_EQ(info.GetObject<engine::GameObject>("Object"), nullptr);
    EXPECT_EQ(info.GetObject<EventProbe>("Component"), nullptr);
}

TEST_F(GameEventBusTest, ClearOldCacheDropsUndeclaredPairs) {
    auto* e = MakeEvent("a");
    // Only these two ids are declared. No ints are, so the "Coins" pair below has to go as well.
    e->eventBools = {"Enable"};
    e->eventObjects = {{"Object", GameEventData::SupportedObjectType::SceneObject}};
    auto t = MakeTrigger(e, 0);
    // The pair to keep sits between two to drop, so removal is tried on both sides of it.
    t.bools = {{"Old", true}, {"Enable", true}, {"Older", false}};
    t.objects = {{"Object", nullptr}, {"Gone", nullptr}};
    t.ints = {{"Coins", 3}};
    t.ClearOldCache();
    ASSERT_EQ(t.bools.size(), 1u);
    EXPECT_EQ(t.bools[0].id, "Enable");
    ASSERT_EQ(t.objects.size(), 1u);
    EXPECT_EQ(t.objects[0].id, "Object");
    EXPECT_TRUE(t.ints.empty());
}

TEST_F(GameEventBusTest, TypeLookups) {
    auto* e = MakeEvent("a");
    e->eventObjects = {{"FamilyMember", GameEventData::SupportedObjectType::FamilyMemberData}};
    EXPECT_STREQ(GameEventData::TypeFromEnum(GameEventData::SupportedObjectType::SceneObject), "GameObject");
    EXPECT_STREQ(e->TypeFromID("FamilyMember"), "FamilyMemberData");
    // An undeclared id gives null instead of a type name, so callers must check before using the
    // result as a string.
    EXPECT_EQ(e->TypeFromID("Prefab"), nullptr);
}

TEST_F(GameEventBusTest, ARepeatedIdKeepsTheFirstValue) {
    auto* e = MakeEvent("a");
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<EventProbe>();
    e->AddListener(probe, &EventProbe::Received);
    // Without a delay the event is raised inside Trigger, so the payload can be read with no frame
    // run.
    auto t = MakeTrigger(e, 0);
    // The first value, 2.0, is kept; 9.0 is dropped and the repeated id is logged.
    t.floats = {{"Radius", 2.0f}, {"Radius", 9.0f}};
    engine::Log::StartCapture();
    t.Trigger(true);
    EXPECT_TRUE(engine::Log::CapturedContains("\"Radius\" is given twice"));
    engine::Log::StopCapture();
    EXPECT_FLOAT_EQ(probe->last.GetFloat("Radius"), 2.0f);
}

}  // namespace
