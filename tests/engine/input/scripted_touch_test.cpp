/*
 * Plays touch scripts into an InputState without an engine and checks the touches left after each
 * frame. RunScript parses the text, then polls the source between BeginFrame and FinishFrame and
 * stores that frame's touches, so index 0 is the first frame. Commands for a finger that is not
 * down have no effect, while malformed lines make FromText fail before anything runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input_state.h"
#include "engine/input/scripted_input_source.h"

namespace engine {
namespace {

// Runs a script over a bare input state, a frame at a time, recording the touches of each frame.
std::vector<std::vector<Touch>> RunScript(const std::string& text, int frames) {
    auto s = ScriptedInputSource::FromText(text, "touch.script");
    EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error());
    std::vector<std::vector<Touch>> out;
    if (!s.ok()) return out;
    InputState state;
    // Keeps the mouse from adding a touch of its own to the recorded ones.
    state.SetMouseAsTouch(false);
    for (int i = 0; i < frames; ++i) {
        state.BeginFrame(1.0f / 60.0f);
        (*s)->Poll(state, 1.0f / 60.0f);
        state.FinishFrame();
        out.push_back(state.touches());
    }
    return out;
}

TEST(ScriptedTouches, FingersBeginMoveOverFramesAndLift) {
    // Both touches and the drag start in frame 0, so finger 1 is at 125, 150, 175 and 200 over
    // frames 0 to 3. Seven frames leave room for the lift, the cancel and a last frame with no
    // touches.
    auto f = RunScript("touch 1 100 100\ntouch 2 500 500\ndrag 1 200 100 4\nlift 1\ncancel 2\n", 7);
    ASSERT_EQ(f[0].size(), 2u);  // two fingers at once
    EXPECT_EQ(f[0][0].phase, TouchPhase::Began);
    EXPECT_EQ(f[0][1].phase, TouchPhase::Began);
    // The drag: a quarter of the way each frame, the other finger resting.
    EXPECT_FLOAT_EQ(f[0][0].position.x, 125.0f);
    EXPECT_FLOAT_EQ(f[3][0].position.x, 200.0f);
    EXPECT_EQ(f[2][1].phase, TouchPhase::Stationary);
    bool ended = false, canceled = false;
    for (const auto& frame : f)
        for (const auto& t : frame) {
            ended |= t.phase == TouchPhase::Ended;
            canceled |= t.phase == TouchPhase::Canceled;
        }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(f.back().empty());
}

TEST(ScriptedTouches, UnknownFingersAreIgnored) {
    // Neither unknown finger uses up a frame: the touch on the third line still begins in frame 0.
    auto f = RunScript("lift 3\ndrag 4 10 10\ntouch 1 5 5\n", 2);
    ASSERT_EQ(f[0].size(), 1u);
    EXPECT_EQ(f[0][0].phase, TouchPhase::Began);
}

TEST(ScriptedTouches, BadLinesFailTheScriptAtStart) {
    // Covers missing and extra arguments, finger ids that are negative, fractional or not numbers,
    // and a drag length given in seconds.
    for (const char* line : {"touch 1 10", "touch -1 10 10", "touch x 10 10", "drag 1 10 10 2s", "lift",
                             "cancel 1 2", "touch 1.5 10 10", "drag 1 10 10 3 4"}) {
        auto s = ScriptedInputSource::FromText(std::string(line) + "\n", "bad.script");
        EXPECT_FALSE(s.ok()) << line;
    }
}

}  // namespace
}  // namespace engine
