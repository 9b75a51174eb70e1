#include "engine/core/frame_timings.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"

namespace {

TEST(FrameTimingsTest, ScopesAddUpPerPhaseOnlyWhenOn) {
    engine::Engine off(engine::EngineConfig{});
    { engine::FrameTimings::Scope s("update"); }
    EXPECT_TRUE(off.timings().phases().empty());

    engine::EngineConfig c;
    c.frameTimesEvery = 1000;
    engine::Engine eng(c);
    eng.RunFrames(3);
    { engine::FrameTimings::Scope s("extra"); }
    { engine::FrameTimings::Scope s("extra"); }
    auto& t = eng.timings();
    // Two frames ended (the third is still open) and each phase of the frame loop was timed.
    EXPECT_EQ(t.frames(), 2);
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
