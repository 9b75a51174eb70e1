/*
 * Checks that a step listener logs its event's payload with the development environment on or off,
 * and the tagged line with it on. The test boots the engine itself for each mode, builds a
 * listener on a fresh event, captures the log around one raised event and tears down before the
 * next mode.
 */
#include "actors/framework/step_listener.h"

#include <gtest/gtest.h>

#include "common/debug/scribbo.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::Utility::Scribbo;

class StepListenerTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {}  // each case boots with or without the development environment
    GameEventData* BootWithListener(bool development) {
        auto c = quarb_test::TestConfig();
        c.development = development;
        Boot(c);
        scenes().CreateScene("Test");
        EXPECT_TRUE(
            eng().assets().LoadFromJson({{"assets/test/footstep.json", {{"type", "GameEventData"}}}}).ok());
        auto* event = eng().assets().Find<GameEventData>("assets/test/footstep.json");
        // The event is set before the first frame, because the listener needs it when subscribing.
        engine::GameObject::Create("Listener")->AddComponent<StepListener>()->gameEvent = event;
        Frames(1);  // it subscribes when it first runs
        return event;
    }
};

TEST_F(StepListenerTest, ReportsItsEventAndThePayloadLine) {
    for (bool development : {false, true}) {
        auto* event = BootWithListener(development);
        ASSERT_NE(event, nullptr);
        Scribbo::settings.tags.push_back({"GameEvents", true, {0, 0, 0, 1}});
        GameEventInfo info;
        info.PutString("Steppy", "left foot");
        // Started after the boot, so start-up lines stay out of the count.
        engine::Log::StartCapture();
        GameEventManager::Invoke(event, info);
        EXPECT_EQ(engine::Log::CapturedCount("left foot"), 1) << development;
        // The tagged line goes through the development logger only.
        EXPECT_EQ(engine::Log::CapturedContains(
                      "[GameEvents]</color> Event FOOTSTEP triggered of type STEPLISTENER"),
                  development);
        engine::Log::StopCapture();
        // The next turn boots again, so this engine must go first. GoogleTest calls TearDown once
        // more after the test, so it has to bear a second call in a row.
        TearDown();
    }
}

}  // namespace
