/*
 * Starts the UIAnimations routines on a small canvas and checks the values they write to opacity,
 * colour, position and scale. A routine takes its first step as soon as it is started and then
 * moves on by one step a frame in game time, until it reaches its end or its host or target goes.
 * The number given to the fades and moves is a speed, not a duration: 2 means half a second.
 */
#include <gtest/gtest.h>

#include "../../engine/ui/ui_test_util.h"
#include "common/ui_animations/ui_animations.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

using namespace engine;
using namespace engine::ui;
using Orvak::Common::Utility::CoroutineRunner;
using Orvak::Common::Utility::UIAnimations;

namespace {

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        canvas = uitest::MakeCanvas("Canvas", 0);
        // The position {10, 20} is the base that the move tests measure from.
        panel = uitest::MakeRect("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 100});
        group = panel->AddComponent<CanvasGroup>();
        image = panel->AddComponent<Image>();
        env.e->RunFrames(1);
    }
    uitest::UiEngine env;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
    // With this curve the value equals the progress, so expected values can be worked out
    // directly.
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
};

TEST_F(TweenTest, GroupFadeReachesItsEndInScaledTimeAndCallsBackOnce) {
    int calls = 0;
    group->alpha = 0;
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, linear, 0, 1, 2, [&] { ++calls; }));
    double start = Time::timeAsDouble();
    // The time limit ends the loop if the callback never comes.
    while (calls == 0 && Time::timeAsDouble() - start < 2.0)
        env.e->RunFrame();
    EXPECT_NEAR(Time::timeAsDouble() - start, 0.5, 0.05);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Further frames would show a routine that went on and called back again.
    env.e->RunFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTheValue) {
    group->alpha = 0;
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, linear, 0, 1, 1));
    // At speed 1 the fade needs a second, so it is still under way when it is held.
    env.e->RunFrames(15);
    float held = group->alpha;
    EXPECT_GT(held, 0.1f);
    Time::setTimeScale(0);
    env.e->RunFrames(120);
    EXPECT_FLOAT_EQ(group->alpha, held);
    Time::setTimeScale(1);
    env.e->RunFrames(120);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
}

TEST_F(TweenTest, SpeedZeroHoldsTheStartUntilItsHostGoes) {
    int calls = 0;
    // A host of its own can be destroyed without ending the routines on the shared runner.
    auto* host = GameObject::Create("Host")->AddComponent<Orvak::Common::Utility::CoroutineRunnerObject>();
    group->alpha = 0.3f;
    host->StartCoroutine(UIAnimations::Fade(group, linear, 0.1f, 1, 0.0f, [&] { ++calls; }));
    env.e->RunFrames(600);
    // The start value 0.1 has replaced the 0.3 set before, although the fade makes no progress.
    EXPECT_FLOAT_EQ(group->alpha, 0.1f);
    EXPECT_EQ(calls, 0);
    Object::Destroy(host->gameObject());
    env.e->RunFrames(2);
    // A routine still running would put this back to 0.1.
    group->alpha = 0.5f;
    env.e->RunFrames(2);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);  // ended with its host, without the callback
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ANegativeOrNonFiniteSpeedJumpsToTheEnd) {
    for (float speed :
         {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        int calls = 0;
        group->alpha = 0.3f;
        CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, linear, 0, 1, speed, [&] { ++calls; }));
        // No frame has run yet: the end value and the callback both come from within RunCoroutine.
        EXPECT_FLOAT_EQ(group->alpha, 1.0f) << speed;
        EXPECT_EQ(calls, 1) << speed;
        env.e->RunFrames(2);
        EXPECT_EQ(calls, 1) << speed;
    }
}

TEST_F(TweenTest, ImageFadeKeepsTheColourItStartedWith) {
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(image, linear, 1, 0, 1));
    env.e->RunFrames(10);
    // The tween writes the whole colour it took at the start, so this white is overwritten and
    // only the opacity changes.
    image->color = {1, 1, 1, image->color.w};  // changed while it runs
    env.e->RunFrames(100);
    EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f));
}

TEST_F(TweenTest, MoveFadeScaleSlidesInFromTheDistance) {
    auto* rt = uitest::RT(panel);
    bool done = false;
    CoroutineRunner::RunCoroutine(UIAnimations::MoveFadeScale(
        group, rt, linear, 0, 1, {0, -100}, {0.5f, 0.5f, 1}, {1, 1, 1}, 4, [&] { done = true; }));
    // The offset of -100 is added to the resting height of 20, so the slide starts at -80. The
    // allowance of 5 leaves room for what the first step has already covered.
    EXPECT_NEAR(rt->anchoredPosition.y, 20 - 100, 5);  // first step, near the far end
    env.e->RunFrames(30);
    EXPECT_TRUE(done);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(10, 20));
    EXPECT_EQ(panel->transform()->localScale(), glm::vec3(1, 1, 1));
}

TEST_F(TweenTest, OvershootIsClampedForMovesButNotForOpacity) {
    // The middle key rises to 1.2, beyond the end value of 1, halfway through.
    AnimationCurve overshoot({{0, 0, 0, 0}, {0.5f, 1.2f, 0, 0}, {1, 1, 0, 0}});
    auto* rt = uitest::RT(panel);
    CoroutineRunner::RunCoroutine(UIAnimations::Move(rt, overshoot, {0, 0}, {100, 0}, 1));
    CoroutineRunner::RunCoroutine(UIAnimations::Fade(group, overshoot, 0, 1, 1));
    // Half a second in: the curve is at its peak.
    env.e->RunFrames(29);
    EXPECT_NEAR(group->alpha, 1.2f, 0.01f);
    // Unclamped, the move would stand at 120 here.
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 100.0f);
}

TEST_F(TweenTest, MoveEndsWithItsCallbackWhenTheTargetGoes) {
    auto* child = uitest::MakeRect("Child", panel, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    int calls = 0;
    // At speed 0.5 the move takes two seconds, so it is far from its end when the child is
    // destroyed.
    CoroutineRunner::RunCoroutine(
        UIAnimations::Move(uitest::RT(child), linear, {0, 0}, {100, 0}, 0.5f, [&] { ++calls; }));
    env.e->RunFrames(3);
    EXPECT_EQ(calls, 0);
    Object::DestroyImmediate(child);
    env.e->RunFrames(3);
    // A lost target still leads to the callback, so a caller waiting for it is not left hanging; a
    // lost host, as tested above, does not.
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, PerlinMoveWobblesAroundTheStartAndStopsWhenInactive) {
    auto* rt = uitest::RT(panel);
    CoroutineRunner::RunCoroutine(UIAnimations::PerlinMove(rt, 5.0f, 1.0f, 0.3f));
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        env.e->RunFrame();
        glm::vec2 d = rt->anchoredPosition - glm::vec2(10, 20);
        EXPECT_LE(std::abs(d.x), 5.0f);
        EXPECT_LE(std::abs(d.y), 5.0f);
        // Gathered over all frames, since the noise may be zero in a single one.
        moved |= d != glm::vec2(0.0f);
    }
    EXPECT_TRUE(moved);
    panel->SetActive(false);
    // The routine needs a frame with the panel inactive to notice it and end. Activating the panel
    // again afterwards must not bring the wobble back.
    env.e->RunFrame();
    glm::vec2 where = rt->anchoredPosition;
    panel->SetActive(true);
    env.e->RunFrames(30);
    EXPECT_EQ(rt->anchoredPosition, where);
}

}  // namespace
