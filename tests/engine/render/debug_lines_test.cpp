/*
 * Checks the debug line list through its static interface: whether a call stores anything, how
 * long a line stays, and how shapes break down into lines. Each test must call Boot before
 * drawing, because the development flag passed there decides if lines are kept. Running a frame is
 * what drops expired lines, so the tests count entries before and after RunFrame.
 */
#include "engine/render/debug_lines.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

class DebugLinesTest : public quarb_test::EngineTest {
  protected:
    // Empty so that the base SetUp does not run; each test boots with its own development flag.
    void SetUp() override {}
    void Boot(bool development) {
        auto c = quarb_test::TestConfig();
        c.development = development;
        EngineTest::Boot(c);
    }
};

TEST_F(DebugLinesTest, KeptOnlyInDevelopmentRuns) {
    Boot(false);
    engine::DebugLines::Line({0, 0, 0}, {1, 0, 0}, engine::DebugLines::kRed, 5.0f);
    EXPECT_TRUE(engine::DebugLines::Current().empty());
}

TEST_F(DebugLinesTest, LinesLastTheirFrameOrTheirTime) {
    Boot(true);
    engine::DebugLines::Line({0, 0, 0}, {1, 0, 0}, engine::DebugLines::kRed);
    engine::DebugLines::Ray({0, 0, 0}, {0, 1, 0}, engine::DebugLines::kBlue, 0.5f);
    ASSERT_EQ(engine::DebugLines::Current().size(), 2u);
    // The ray starts at the origin, so its end point equals its direction, (0, 1, 0).
    EXPECT_EQ(engine::DebugLines::Current()[1].to, glm::vec3(0, 1, 0));
    engine_->RunFrame();
    ASSERT_EQ(engine::DebugLines::Current().size(), 1u) << "the one-frame line is gone";
    for (int i = 0; i < 40 && !engine::DebugLines::Current().empty(); ++i)
        engine_->RunFrame();
    EXPECT_TRUE(engine::DebugLines::Current().empty());
    EXPECT_GE(engine::Time::time(), 0.5f);
}

TEST_F(DebugLinesTest, PausedGameDoesNotPileUpLines) {
    Boot(true);
    // Game time stands still at scale 0, yet one-frame lines must still go: after ten frames the
    // list is empty, and the line added next makes the count 1.
    engine::Time::setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) {
        engine::DebugLines::Line({0, 0, 0}, {1, 0, 0}, engine::DebugLines::kRed);
        engine_->RunFrame();
    }
    engine::DebugLines::Line({0, 0, 0}, {1, 0, 0}, engine::DebugLines::kRed);
    EXPECT_EQ(engine::DebugLines::Current().size(), 1u);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(DebugLinesTest, ShapesAreLineLists) {
    Boot(true);
    engine::DebugLines::Point({1, 2, 3}, engine::DebugLines::kGreen, 0.5f);
    EXPECT_EQ(engine::DebugLines::Current().size(), 3u);
    engine::DebugLines::WireSphere({0, 0, 0}, 2.0f, engine::DebugLines::kWhite);
    const auto& lines = engine::DebugLines::Current();
    ASSERT_EQ(lines.size(), 3u + 48u);
    // The point's three lines come first, so the sphere's 48 start at index 3.
    for (size_t i = 3; i < lines.size(); ++i)
        EXPECT_NEAR(glm::length(lines[i].from), 2.0f, 1e-4f);
}

}  // namespace
