/*
 * Keeps a planned start time for the next frame and turns it into a wait.
 */
#include "engine/core/frame_limiter.h"

namespace engine {

FrameLimiter::Clock::duration FrameLimiter::Wait(Clock::time_point now, int fps) {
    if (fps <= 0) {
        next_ = {};
        return Clock::duration::zero();
    }
    if (next_ == Clock::time_point{}) {
        // The first frame paced: the next one starts now.
        next_ = now;
        return Clock::duration::zero();
    }
    // At 50 fps the planned start moves on by 20 ms; if 5 ms of that have passed, the wait is 15
    // ms.
    next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    if (next_ <= now) {
        next_ = now;
        return Clock::duration::zero();
    }
    return next_ - now;
}

}  // namespace engine
