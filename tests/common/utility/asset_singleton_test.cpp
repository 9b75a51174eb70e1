/*
 * Checks two kinds of single instance: the asset that AssetSingleton finds among the loaded ones,
 * and the host object that CoroutineRunner makes for its routines. The asset tests read instance()
 * twice and count log messages, because a found asset is cached while a failed search is repeated.
 * The routine test counts ticks to show which routines are still running after scene changes and
 * after a stop.
 */
#include <gtest/gtest.h>

#include "common/utility/asset_singleton.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "support/engine_fixture.h"

namespace {

class OneOfAKind : public Orvak::Common::Utility::AssetSingleton<OneOfAKind> {
    ENGINE_TYPE(OneOfAKind, Orvak::Common::Utility::AssetSingleton<OneOfAKind>)
};

class AssetSingletonTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Capture starts once the engine is up, so start-up messages cannot disturb the counts or
        // the empty-log check.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
};

const char* kNone = "No asset of type \"OneOfAKind\" has been found in loaded resources.";
const char* kMany = "There's more than one asset of type \"OneOfAKind\" loaded in this project.";

TEST_F(AssetSingletonTest, NoneLogsOnEveryRead) {
    EXPECT_EQ(OneOfAKind::instance(), nullptr);
    EXPECT_EQ(OneOfAKind::instance(), nullptr);
    EXPECT_EQ(engine::Log::CapturedCount(kNone), 2);
}

TEST_F(AssetSingletonTest, OneIsFoundSilentlyAndCached) {
    auto* a = eng().assets().Add(std::make_unique<OneOfAKind>(), "assets/a.json");
    EXPECT_EQ(OneOfAKind::instance(), a);
    EXPECT_EQ(OneOfAKind::instance(), a);
    EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(AssetSingletonTest, SeveralLogOnceAndYieldTheFirst) {
    auto* a = eng().assets().Add(std::make_unique<OneOfAKind>(), "assets/a.json");
    eng().assets().Add(std::make_unique<OneOfAKind>(), "assets/b.json");
    EXPECT_EQ(OneOfAKind::instance(), a);
    EXPECT_EQ(OneOfAKind::instance(), a);
    // The first read caches its choice, so the second neither searches nor warns again.
    EXPECT_EQ(engine::Log::CapturedCount(kMany), 1);
}

engine::Routine Tick(int* n) {
    for (;;) {
        ++*n;
        co_await engine::WaitNextFrame{};
    }
}

TEST_F(AssetSingletonTest, RoutineHostIsMadeOnceAndSurvivesSceneChanges) {
    using Orvak::Common::Utility::CoroutineRunner;
    CoroutineRunner::StopCoroutine({});  // before any host: nothing happens
    EXPECT_EQ(CoroutineRunner::host(), nullptr);
    int n = 0;
    auto co = CoroutineRunner::RunCoroutine(Tick(&n));
    auto* host = CoroutineRunner::host();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->gameObject()->name(), "CoroutineRunnerObject");
    auto s = scenes().LoadScene("SplashScreen");
    ASSERT_TRUE(s.ok());
    scenes().UnloadSceneNow(*s);
    CoroutineRunner::RunCoroutine(Tick(&n));
    EXPECT_EQ(CoroutineRunner::host(), host);
    Frames(2);
    // Starting a routine runs it up to its first co_await, so two starts give 2, and two frames of
    // two routines add 4.
    EXPECT_EQ(n, 6);
    CoroutineRunner::StopCoroutine(co);
    Frames(1);
    // Only the second routine still ticks, so one frame adds 1.
    EXPECT_EQ(n, 7);
}

}  // namespace
