/*
 * Drives the input state by hand, one frame at a time: BeginFrame, then the raw events, then
 * FinishFrame, and only then the queries. The tests check that edges, deltas and scroll last for
 * one frame while held keys and the mouse position persist. They also follow the touches made from
 * the mouse or from real fingers through their phases.
 */
#include "engine/input/input_state.h"

#include <gtest/gtest.h>

#include "engine/input/cursor.h"

namespace engine {
namespace {

class InputStateTest : public ::testing::Test {
  protected:
    // The cursor's lock state is static, so a lock set by one test would otherwise carry over into
    // the next.
    void SetUp() override { Cursor::Reset(); }
    // A frame without events. It ends the edges and deltas of the frame before.
    void Frame() {
        s.BeginFrame(1.0f / 60.0f);
        s.FinishFrame();
    }
    InputState s;
};

TEST_F(InputStateTest, KeyEdgesLastOneFrame) {
    s.BeginFrame(0.016f);
    s.SetKey(KeyCode::W, true);
    s.FinishFrame();
    EXPECT_TRUE(s.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(s.GetKey(KeyCode::W));
    Frame();
    EXPECT_FALSE(s.GetKeyDown(KeyCode::W));
    EXPECT_TRUE(s.GetKey(KeyCode::W));
    s.BeginFrame(0.016f);
    s.SetKey(KeyCode::W, false);
    s.FinishFrame();
    EXPECT_TRUE(s.GetKeyUp(KeyCode::W));
    EXPECT_FALSE(s.GetKey(KeyCode::W));
    Frame();
    EXPECT_FALSE(s.GetKeyUp(KeyCode::W));
}

// A tap shorter than a frame must not be lost: both edges are reported although the key is up
// again at the end.
TEST_F(InputStateTest, PressAndReleaseInOneFrameShowsBothEdges) {
    s.BeginFrame(0.016f);
    s.SetKey(KeyCode::Space, true);
    s.SetKey(KeyCode::Space, false);
    s.FinishFrame();
    EXPECT_TRUE(s.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(s.GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(s.GetKey(KeyCode::Space));
}

TEST_F(InputStateTest, MouseButtonsAreAlsoKeys) {
    s.BeginFrame(0.016f);
    s.SetKey(KeyCode::Mouse1, true);
    s.FinishFrame();
    EXPECT_TRUE(s.GetMouseButtonDown(1));
    EXPECT_TRUE(s.GetKey(KeyCode::Mouse1));
}

TEST_F(InputStateTest, MouseDeltaAndScrollAreForTheFrame) {
    s.BeginFrame(0.016f);
    s.SetMousePosition({100, 50});
    s.FinishFrame();
    s.BeginFrame(0.016f);
    s.SetMousePosition({110, 45});
    s.AddScroll({0, 2});
    s.FinishFrame();
    // The change since the previous frame: 110 - 100 = 10 and 45 - 50 = -5. A frame without events
    // brings the delta and scroll back to zero but leaves the position.
    EXPECT_EQ(s.mouseDelta(), glm::vec2(10, -5));
    EXPECT_EQ(s.mouseScrollDelta(), glm::vec2(0, 2));
    Frame();
    EXPECT_EQ(s.mouseDelta(), glm::vec2(0));
    EXPECT_EQ(s.mouseScrollDelta(), glm::vec2(0));
    EXPECT_EQ(s.mousePosition(), glm::vec2(110, 45));
}

TEST_F(InputStateTest, LockedCursorReportsMotionButStaysPut) {
    Cursor::setLockState(CursorLockMode::Locked);
    s.BeginFrame(0.016f);
    s.SetMousePosition({640, 360});
    s.FinishFrame();
    s.BeginFrame(0.016f);
    // Relative motion fills the delta while the position stays at 640, 360.
    s.MoveMouse({4, -2});
    s.FinishFrame();
    EXPECT_EQ(s.mouseDelta(), glm::vec2(4, -2));
    EXPECT_EQ(s.mousePosition(), glm::vec2(640, 360));
}

// Holding button 0 makes one touch with finger id 0. It goes through Began, Stationary when
// nothing moves, Moved with 15 - 10 = 5 in x, and Ended. The ended touch stays listed for one
// frame before it goes.
TEST_F(InputStateTest, MouseActsAsFingerZero) {
    s.BeginFrame(0.016f);
    s.SetMousePosition({10, 20});
    s.SetMouseButton(0, true);
    s.FinishFrame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].fingerId, 0);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began);

    Frame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Stationary);

    s.BeginFrame(0.016f);
    s.SetMousePosition({15, 20});
    s.FinishFrame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Moved);
    EXPECT_EQ(s.touches()[0].deltaPosition, glm::vec2(5, 0));

    s.BeginFrame(0.016f);
    s.SetMouseButton(0, false);
    s.FinishFrame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);

    Frame();
    EXPECT_TRUE(s.touches().empty());
}

// A touch shows one phase per frame, so Ended is put off to the following frame. The key edges
// above, in contrast, both appear at once.
TEST_F(InputStateTest, ClickWithinOneFrameBeginsThenEnds) {
    s.BeginFrame(0.016f);
    s.SetMouseButton(0, true);
    s.SetMouseButton(0, false);
    s.FinishFrame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Began);
    Frame();
    ASSERT_EQ(s.touches().size(), 1u);
    EXPECT_EQ(s.touches()[0].phase, TouchPhase::Ended);
    Frame();
    EXPECT_TRUE(s.touches().empty());
}

// Device ids 77 and 78 become fingers 1 and 2, as 0 is kept for the mouse. Once the mouse no
// longer acts as a touch, 0 is free as well, and the next finger takes it although 1 has also been
// released.
TEST_F(InputStateTest, RealFingersNeverTakeTheMouseFinger) {
    s.BeginFrame(0.016f);
    s.TouchDown(77, {1, 1});
    s.TouchDown(78, {2, 2});
    s.FinishFrame();
    ASSERT_EQ(s.touches().size(), 2u);
    EXPECT_EQ(s.touches()[0].fingerId, 1);
    EXPECT_EQ(s.touches()[1].fingerId, 2);
    s.SetMouseAsTouch(false);
    s.BeginFrame(0.016f);
    s.TouchUp(77, {1, 1});
    s.FinishFrame();
    // Lets the ended touch of finger 77 drop out of the list before the next one goes down.
    Frame();
    s.BeginFrame(0.016f);
    s.TouchDown(79, {3, 3});
    s.FinishFrame();
    EXPECT_EQ(s.touches().back().fingerId, 0);
}

TEST_F(InputStateTest, ReleaseAllLiftsEverything) {
    s.BeginFrame(0.016f);
    s.SetKey(KeyCode::A, true);
    s.SetMouseButton(0, true);
    s.FinishFrame();
    Frame();
    s.BeginFrame(0.016f);
    // Acts as a real release: the up edges are seen in this frame, so code waiting for one is not
    // left hanging.
    s.ReleaseAll();
    s.FinishFrame();
    EXPECT_TRUE(s.GetKeyUp(KeyCode::A));
    EXPECT_TRUE(s.GetMouseButtonUp(0));
    EXPECT_FALSE(s.anyKey());
}

}  // namespace
}  // namespace engine
