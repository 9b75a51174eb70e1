/*
 * Checks the order worked out for start-up hooks that name others they must follow. Add registers
 * empty hooks in one phase, Order is asked for that phase, and Ours filters out hooks the test did
 * not add before the comparison.
 */
#include "engine/core/startup_hooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace {

using engine::StartupHooks;
using engine::StartupPhase;

// The hooks of a test live in the process-wide list: each test takes its own out again.
class StartupHooksTest : public ::testing::Test {
  protected:
    void Add(const std::string& name, std::vector<std::string> after = {}) {
        // Recorded so that TearDown can unregister it and Ours can recognise it.
        names_.push_back(name);
        StartupHooks::Register(
            StartupPhase::BeforeFirstScene, name, [] {}, std::move(after));
    }
    void TearDown() override {
        for (auto& n : names_)
            StartupHooks::Unregister(n);
    }
    // The test's own hooks, in the order the phase ran them.
    std::vector<std::string> Ours(const std::vector<std::string>& all) const {
        std::vector<std::string> out;
        for (auto& n : all)
            if (std::find(names_.begin(), names_.end(), n) != names_.end()) out.push_back(n);
        return out;
    }
    std::vector<std::string> names_;
};

TEST_F(StartupHooksTest, AHookRunsAfterTheHooksItNames) {
    // Added before the hooks it waits for, and still placed last. The name that is not registered
    // holds nothing up. Early precedes Later by name, although it was added after it.
    Add("ZZTest_Init", {"ZZTest_Later", "ZZTest_Early", "ZZTest_NotRegistered"});
    Add("ZZTest_Later");
    Add("ZZTest_Early");
    EXPECT_EQ(Ours(StartupHooks::Order(StartupPhase::BeforeFirstScene)),
              (std::vector<std::string>{"ZZTest_Early", "ZZTest_Later", "ZZTest_Init"}));
}

TEST_F(StartupHooksTest, HooksWaitingForEachOtherAreOrderedOnceEachAndReported) {
    Add("ZZTest_A", {"ZZTest_C"});
    Add("ZZTest_B", {"ZZTest_A"});
    Add("ZZTest_C", {"ZZTest_B"});
    Add("ZZTest_Free");
    // A hook that waits for itself counts as stuck too. Free has nothing to wait for and goes
    // first; the stuck ones follow by name, and none is dropped.
    Add("ZZTest_Self", {"ZZTest_Self"});
    engine::Log::StartCapture();
    auto order = Ours(StartupHooks::Order(StartupPhase::BeforeFirstScene));
    EXPECT_TRUE(
        engine::Log::CapturedContains("wait for each other (ZZTest_A, ZZTest_B, ZZTest_C, ZZTest_Self)"));
    engine::Log::StopCapture();
    EXPECT_EQ(order,
              (std::vector<std::string>{"ZZTest_Free", "ZZTest_A", "ZZTest_B", "ZZTest_C", "ZZTest_Self"}));
}

}  // namespace
