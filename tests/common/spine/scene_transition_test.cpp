/*
 * Runs SceneTransition against real scenes and checks the order in which it loads, unloads, stops
 * time and calls back. Requests are served one at a time by a routine that moves on with the
 * frames, so a test sends its requests, runs frames and looks at the loaded scenes. The callbacks
 * append to g_done, which shows both that a request finished and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/spine/scene_transition.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

using Orvak::Common::Utility::CoroutineRunner;
using Orvak::Common::Utility::SceneTransition;
using Orvak::Common::Utility::SceneTransitionRequest;

namespace {

// Global because the callbacks are plain functions and cannot carry a pointer to the test. SetUp
// empties it.
std::vector<std::string> g_done;
void FirstDone() {
    g_done.push_back("first");
}
void SecondDone() {
    g_done.push_back("second");
}

SceneTransitionRequest Load(std::vector<std::string> names) {
    SceneTransitionRequest r;
    r.loadScenes = std::move(names);
    return r;
}

class SceneTransitionTest : public quarb_test::EngineTest {
  protected:
    // The real scenes name the game's data assets.
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        g_done.clear();
    }
    bool Loaded(const char* n) { return scenes().GetSceneByName(n) != nullptr; }
};

TEST_F(SceneTransitionTest, LoadingScreenStopsGameTimeOnlyBetweenItsTwoDelays) {
    auto r = Load({"SplashScreen"});
    r.useLoadingScreen = true;
    // Used twice: once between the loading screen's arrival and the stop of game time, and again
    // after the target scene has loaded.
    r.loadingScreenDelay = 1.0f;
    r.callback->AddListener(&FirstDone);
    SceneTransition::Transition(std::move(r));
    // -1 means not seen yet, so each moment is recorded in the first frame that shows it and not
    // overwritten later.
    double loadingLoadedAt = -1, zeroAt = -1, targetLoadedAt = -1, oneAgainAt = -1;
    bool loadingGoneAtOne = false;
    for (int i = 0; i < 400 && g_done.empty(); ++i) {
        Frames(1);
        // Real time, because game time stands still for part of what is measured.
        double t = engine::Time::realtimeAsDouble();
        if (loadingLoadedAt < 0 && Loaded("LoadingScreen")) loadingLoadedAt = t;
        if (zeroAt < 0 && engine::Time::timeScale() == 0.0f) {
            zeroAt = t;
            EXPECT_FALSE(Loaded("SplashScreen"));  // time stops before the change
        }
        if (targetLoadedAt < 0 && Loaded("SplashScreen")) targetLoadedAt = t;
        // The scale is also 1 before the stop, so the return to 1 counts only once a zero has been
        // seen.
        if (zeroAt >= 0 && oneAgainAt < 0 && engine::Time::timeScale() == 1.0f) {
            oneAgainAt = t;
            loadingGoneAtOne = !Loaded("LoadingScreen");
        }
    }
    ASSERT_EQ(g_done, (std::vector<std::string>{"first"}));
    ASSERT_GE(loadingLoadedAt, 0);
    ASSERT_GE(zeroAt, 0);
    ASSERT_GE(oneAgainAt, 0);
    // The small allowance covers rounding in the difference of two times.
    EXPECT_GE(zeroAt - loadingLoadedAt, 1.0 - 1e-6);
    EXPECT_LT(zeroAt - loadingLoadedAt, 1.1);
    EXPECT_GE(oneAgainAt - targetLoadedAt, 1.0 - 1e-6);
    EXPECT_TRUE(loadingGoneAtOne);
}

TEST_F(SceneTransitionTest, TwoRequestsInOneFrameAreServedInOrder) {
    auto a = Load({"SplashScreen"});
    a.callback->AddListener(&FirstDone);
    auto b = Load({"MainMenu"});
    b.callback->AddListener(&SecondDone);
    SceneTransition::Transition(std::move(a));
    SceneTransition::Transition(std::move(b));
    // The first request is already being served and no longer counts as queued.
    EXPECT_EQ(SceneTransition::queuedCount(), 1u);
    bool splashBeforeMenu = false;
    for (int i = 0; i < 30 && g_done.size() < 2; ++i) {
        Frames(1);
        // A frame with the first scene and without the second shows that the second request waited
        // for the first.
        if (Loaded("SplashScreen") && !Loaded("MainMenu")) splashBeforeMenu = true;
    }
    EXPECT_EQ(g_done, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(splashBeforeMenu);
    EXPECT_FALSE(SceneTransition::transitioning());
    EXPECT_EQ(SceneTransition::loadedScenes().count("MainMenu"), 1u);
}

TEST_F(SceneTransitionTest, AnEmptyRequestTakesThreeFrames) {
    SceneTransitionRequest r;
    r.callback->AddListener(&FirstDone);
    SceneTransition::Transition(std::move(r));
    // Even with nothing to load or unload, the callback does not come within the call or in the
    // first two frames, so a caller can count on it coming later.
    Frames(2);
    EXPECT_TRUE(g_done.empty());
    Frames(1);
    EXPECT_EQ(g_done, (std::vector<std::string>{"first"}));
}

TEST_F(SceneTransitionTest, RestartUnloadsBeforeLoadingFreshCopies) {
    SceneTransition::Transition(Load({"Game", "FarmHouse"}));
    Frames(10);
    auto* oldHouse = scenes().GetSceneByName("FarmHouse");
    ASSERT_TRUE(oldHouse);
    // The number is kept rather than the pointer, since the old scene is unloaded before the
    // comparison.
    int oldHandle = oldHouse->handle();
    SceneTransitionRequest restart;
    // The scene was loaded as "FarmHouse" and is named "Farmhouse" here, so the lookup has to
    // ignore case. "LockLayout" was never loaded, and unloading it must not hold up the rest.
    restart.unloadScenes = std::vector<std::string>{"Game", "LockLayout", "Farmhouse"};
    restart.loadScenes = std::vector<std::string>{"Game", "Farmhouse"};
    restart.activeSceneName = "Farmhouse";
    restart.callback->AddListener(&FirstDone);
    SceneTransition::Transition(std::move(restart));
    Frames(12);
    ASSERT_EQ(g_done.size(), 1u);
    auto* house = scenes().GetSceneByName("FarmHouse");
    ASSERT_TRUE(house);
    // A new handle proves that the scene was loaded afresh and the old copy not kept.
    EXPECT_NE(house->handle(), oldHandle);
    EXPECT_EQ(scenes().activeScene(), house);
    // The loaded set keeps names exactly as they were asked for.
    EXPECT_EQ(SceneTransition::loadedScenes().count("Farmhouse"), 1u);
}

TEST_F(SceneTransitionTest, AMissingSceneIsLoggedAndTheRestGoesOn) {
    engine::Log::StartCapture();
    auto r = Load({"NoSuchScene", "SplashScreen"});
    r.callback->AddListener(&FirstDone);
    SceneTransition::Transition(std::move(r));
    Frames(10);
    EXPECT_TRUE(engine::Log::CapturedContains("SceneTransition: scene \"NoSuchScene\" could not be loaded"));
    engine::Log::StopCapture();
    EXPECT_EQ(g_done.size(), 1u);
    EXPECT_TRUE(Loaded("SplashScreen"));
    // A scene that failed to load must not be in the loaded set, though its request still finishes
    // and calls back.
    EXPECT_EQ(SceneTransition::loadedScenes().count("NoSuchScene"), 0u);
}

// Destroying the routine host ends the routine serving a request; the queue winds it up by
// itself, wherever it stood: the loading screen goes, game time runs again, the next request
// is served without a new call.
TEST_F(SceneTransitionTest, DestroyingTheRoutineHostWindsUpAndServesTheQueue) {
    struct Case {
        const char* when;
        int framesBeforeDestroy;
    };
    // The counts follow from the delay of one second: 30 frames fall within the first delay, 66
    // just after it, and 100 within the second.
    const Case cases[] = {
        {"while the loading screen loads", 1},
        {"during the first delay", 30},
        {"with game time stopped", 66},
        {"during the second delay", 100},
    };
    for (const auto& c : cases) {
        // Each case starts from a new set-up. It also empties g_done, which the wait below needs,
        // since that loop stops as soon as there is an entry.
        SetUp();
        auto first = Load({"SplashScreen"});
        first.useLoadingScreen = true;
        first.loadingScreenDelay = 1.0f;
        first.callback->AddListener(&FirstDone);
        SceneTransition::Transition(std::move(first));
        auto second = Load({"MainMenu"});
        second.callback->AddListener(&SecondDone);
        SceneTransition::Transition(std::move(second));
        Frames(c.framesBeforeDestroy);
        // Without a request in progress the case would prove nothing.
        ASSERT_TRUE(SceneTransition::transitioning()) << c.when;
        // Both the routine and its host go, so the second request can be served only if the queue
        // gets itself a new host.
        engine::Object::Destroy(CoroutineRunner::host()->gameObject());
        for (int i = 0; i < 300 && g_done.empty(); ++i)
            Frames(1);
        Frames(1);
        // The interrupted request is dropped: its callback is not called, and only the second one
        // reports.
        EXPECT_EQ(g_done, (std::vector<std::string>{"second"})) << c.when;
        EXPECT_TRUE(Loaded("MainMenu")) << c.when;
        EXPECT_FALSE(Loaded("LoadingScreen")) << c.when;
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << c.when;
        EXPECT_FALSE(SceneTransition::transitioning()) << c.when;
        EXPECT_EQ(SceneTransition::queuedCount(), 0u) << c.when;
        TearDown();
    }
}

}  // namespace
