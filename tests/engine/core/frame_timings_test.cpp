/*
 * Checks that phase timings are collected once frameTimesEvery is set, and that the plain test
 * configuration collects none. The first engine lives in its own block, so it is gone before the
 * second starts. Scopes name no engine, yet their times turn up in the running one.
 */
#include "engine/core/frame_timings.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace {

TEST(FrameTimingsTest, ScopesAddUpPerPhaseOnlyWhenOn) {
    {
        auto off = quarb_test::StartEngine(quarb_test::TestConfig());
        off->RunFrames(2);
        { engine::FrameTimings::Scope s("update"); }
        EXPECT_TRUE(off->timings().phases().empty());
    }
    engine::EngineConfig c = quarb_test::TestConfig();
    c.frameTimesEvery = 1000;
    auto eng = quarb_test::StartEngine(c);
    eng->RunFrames(3);
    { engine::FrameTimings::Scope s("extra"); }
    { engine::FrameTimings::Scope s("extra"); }
    auto& t = eng->timings();
    // Two frames ended (the third is still open) and each phase of the frame loop was timed.
    EXPECT_EQ(t.frames(), 2);
    // Both extra scopes carry the same name, so they must share one entry.
    int extras = 0;
    for (const auto& p : t.phases()) {
        EXPECT_GE(p.seconds, 0.0) << p.name;
        if (std::string(p.name) == "extra") ++extras;
    }
    EXPECT_EQ(extras, 1);
    const std::string report = t.Report();
    for (const char* phase : {"2 frames", "input", "fixed", "update", "render", "end", "extra"})
        EXPECT_NE(report.find(phase), std::string::npos) << phase << " in " << report;
}

}  // namespace
