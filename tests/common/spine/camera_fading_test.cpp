/*
 * Runs the engine frame by frame and checks how CameraFading moves its black and white alphas. A
 * request returns at once; the frames that follow wait out its delay in real time and then move
 * the alpha in game time. The fade state and the time scale are static, so SetUp initialises the
 * fades anew and tests that change the scale set it back to 1.
 */
#include <gtest/gtest.h>

#include "../../engine/ui/ui_test_util.h"
#include "common/spine/camera_fading.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

class CameraFadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The engine is a member of the fixture and so already exists when this runs.
        CameraFading::Initialize();
        env.e->RunFrames(1);
    }
    // Frames until the predicate holds; -1 when it never does within the limit.
    template <class P>
    int FramesUntil(P p, int limit = 1000) {
        // The predicate is tried before each frame, so a condition that already holds gives 0 and
        // no time passes.
        for (int i = 0; i < limit; ++i) {
            if (p()) return i;
            env.e->RunFrame();
        }
        return -1;
    }
    uitest::UiEngine env;
};

TEST_F(CameraFadingTest, FadeToBlackTakesOneAndAHalfSeconds) {
    CameraFading::FadeToBlack();
    EXPECT_TRUE(CameraFading::fading);
    double start = Time::timeAsDouble();
    int frames = FramesUntil([] { return CameraFading::currentFadeAlpha >= 1.0f; });
    ASSERT_GE(frames, 0);
    // The alpha is seen only between frames, so the measured time may miss 1.5 by up to a
    // thirtieth of a second.
    EXPECT_NEAR(Time::timeAsDouble() - start, 1.5, 1.0 / 30.0);
    EXPECT_FALSE(CameraFading::fading);  // false in the frame the alpha reached 1
}

TEST_F(CameraFadingTest, CustomFadeWaitsItsDelayInRealTime) {
    // The arguments are start, end, duration and delay: hold 0 for one second, then reach 1 in 0.1
    // seconds.
    CameraFading::CustomFadeBlack(0, 1, 0.1f, 1);
    double start = Time::realtimeAsDouble();
    Time::setTimeScale(0.5f);  // the delay does not care
    int frames = FramesUntil([] { return CameraFading::currentFadeAlpha > 0.0f; });
    ASSERT_GE(frames, 0);
    // At half speed, a delay counted in game time would come to about 2 seconds here.
    EXPECT_NEAR(Time::realtimeAsDouble() - start, 1.0, 1.0 / 30.0);
    EXPECT_TRUE(CameraFading::fading);
    double fadeStart = Time::timeAsDouble();
    FramesUntil([] { return !CameraFading::fading; });
    EXPECT_NEAR(Time::timeAsDouble() - fadeStart, 0.1, 1.0 / 30.0);
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 1.0f);
    Time::setTimeScale(1);
}

TEST_F(CameraFadingTest, TimeScaleZeroHoldsTheFadeButNotTheDelay) {
    Time::setTimeScale(0);
    CameraFading::CustomFadeBlack(0.2f, 1, 1, 0.5f);
    env.e->RunFrames(120);
    // The delay of 0.5 seconds runs out during these frames, yet the alpha stays at its start
    // because no game time passes.
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 0.2f);
    EXPECT_TRUE(CameraFading::fading);
    Time::setTimeScale(1);
    env.e->RunFrames(2);  // the delay has already passed
    EXPECT_GT(CameraFading::currentFadeAlpha, 0.2f);
}

TEST_F(CameraFadingTest, AFadeOfNoTimeJumpsEvenWhileTimeStands) {
    Time::setTimeScale(0);
    CameraFading::CustomFadeBlack(0, 1, 0, 0);
    env.e->RunFrames(2);
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 1.0f);
    EXPECT_FALSE(CameraFading::fading);
    // The alpha is 1 from the fade before. A negative duration jumps to the end as zero does, and
    // the NaN start must not get into the alpha.
    CameraFading::CustomFadeBlack(std::numeric_limits<float>::quiet_NaN(), 0, -1, 0);
    env.e->RunFrames(2);
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 0.0f);
    Time::setTimeScale(1);
}

TEST_F(CameraFadingTest, NewRequestsOverrideAFadeInProgress) {
    CameraFading::FadeToBlack();
    env.e->RunFrames(30);
    EXPECT_GT(CameraFading::currentFadeAlpha, 0.2f);
    CameraFading::FadeFromBlack();
    // The new fade takes its own start value within the call and does not carry on from the alpha
    // reached so far.
    EXPECT_FLOAT_EQ(CameraFading::currentFadeAlpha, 1.0f);
    env.e->RunFrames(2);
    EXPECT_LT(CameraFading::currentFadeAlpha, 1.0f);

    CameraFading::FadeToWhite();
    env.e->RunFrames(5);
    EXPECT_TRUE(CameraFading::whiteFading);
    CameraFading::TurnOffWhite();
    // The alpha drops within the call, but the flag follows a frame later. The last check makes
    // sure the replaced fade does not write its alpha again.
    EXPECT_FLOAT_EQ(CameraFading::currentWhiteFadeAlpha, 0.0f);
    env.e->RunFrames(1);
    EXPECT_FALSE(CameraFading::whiteFading);
    EXPECT_FLOAT_EQ(CameraFading::currentWhiteFadeAlpha, 0.0f);
}

TEST_F(CameraFadingTest, TheOverlayShowsTheAlphaOnTopOfEveryCanvas) {
    auto* top = uitest::MakeCanvas("Loading", ui::CanvasOrder::MenuHost);
    (void)top;
    // Start and end are equal, so the alpha is 0.5 in whichever frame it is read.
    CameraFading::CustomFadeBlack(0.5f, 0.5f, 1, 0);
    env.e->RunFrames(2);
    auto roots = ui::Canvas::SortedRoots();
    ASSERT_FALSE(roots.empty());
    // The last root is the one drawn on top, above a canvas that already has the MenuHost order.
    EXPECT_EQ(roots.back()->gameObject()->name(), "CameraFading");
    auto* black = GameObject::Find("Black")->GetComponent<ui::Image>();
    EXPECT_TRUE(black->enabled());
    EXPECT_FLOAT_EQ(black->color.w, 0.5f);
    // The overlay covers the screen, so as a raycast target it would catch the pointer input meant
    // for the menus below.
    EXPECT_FALSE(black->raycastTarget);
    CameraFading::SetOverlayEnabled(false);
    env.e->RunFrames(1);
    EXPECT_FALSE(black->enabled());
}

}  // namespace
