#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/startup_hooks.h"

namespace {

TEST(StartupHooksTest, AHookRunsAfterTheHooksItNames) {
    using engine::StartupHooks;
    using engine::StartupPhase;
    StartupHooks::Register(StartupPhase::BeforeFirstScene, "ZZTest_Init", [] {},
                           {"ZZTest_Later", "ZZTest_Early"});
    StartupHooks::Register(StartupPhase::BeforeFirstScene, "ZZTest_Later", [] {});
    StartupHooks::Register(StartupPhase::BeforeFirstScene, "ZZTest_Early", [] {});
    auto order = StartupHooks::Order(StartupPhase::BeforeFirstScene);
    auto pos = [&](const char* n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_GT(pos("ZZTest_Init"), pos("ZZTest_Later"));
    EXPECT_GT(pos("ZZTest_Init"), pos("ZZTest_Early"));
}

}  // namespace
