#include "engine/core/frame_limiter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Clock = engine::FrameLimiter::Clock;
using std::chrono::microseconds;

// Frames at 50 fps (20 ms budget): each row is how long a frame ran and how much longer than
// asked the sleep after it lasted; the limiter's answer is the wait it asks for.
struct Step {
    int frameUs;
    int overshootUs;
    int expectedWaitUs;
};

TEST(FrameLimiterTest, PacesFramesToTheBudgetAndTakesOvershootsBack) {
    const std::vector<Step> steps = {
        {5000, 0, 0},         // the first frame starts the pacing
        {5000, 1000, 15000},  // the sleep ends 1 ms late...
        {5000, 0, 14000},     // ...so the next wait is 1 ms shorter
        {25000, 0, 0},        // late: no wait, and the count starts again
        {5000, 0, 15000},     // no burst after the late frame
        {20000, 0, 0},        // exactly on budget
        {19000, 0, 1000},
    };
    engine::FrameLimiter limiter;
    Clock::time_point now{};
    now += microseconds(1);  // a start that is not the unset time
    for (size_t i = 0; i < steps.size(); ++i) {
        now += microseconds(steps[i].frameUs);
        auto wait = limiter.Wait(now, 50);
        EXPECT_EQ(std::chrono::duration_cast<microseconds>(wait).count(), steps[i].expectedWaitUs)
            << "row " << i;
        now += wait + microseconds(steps[i].overshootUs);
    }
}

TEST(FrameLimiterTest, NoTargetMeansNoWaitAndPacingStartsAgainAfterwards) {
    engine::FrameLimiter limiter;
    Clock::time_point now = Clock::time_point{} + microseconds(1);
    EXPECT_EQ(limiter.Wait(now, 0), Clock::duration::zero());
    EXPECT_EQ(limiter.Wait(now + microseconds(100), -1), Clock::duration::zero());
    now += microseconds(1000);
    EXPECT_EQ(limiter.Wait(now, 100), Clock::duration::zero());  // starts the pacing
    now += microseconds(4000);
    EXPECT_EQ(std::chrono::duration_cast<microseconds>(limiter.Wait(now, 100)).count(), 6000);
}

}  // namespace
