#pragma once
// Paces a windowed run to the target frame rate. Each frame may start one budget (1/fps) after
// the one before, so what a sleep overshoots is taken from the next wait instead of adding up
// (waiting "budget minus this frame's time" after every frame ran below the target). A frame that
// ends past its successor's start starts the count again, so a slow stretch is not followed by a
// burst of frames.
#include <chrono>

namespace engine {

class FrameLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    // How long to wait after a frame that ended at `now`; zero when it is late or `fps` <= 0
    // (no limit).
    Clock::duration Wait(Clock::time_point now, int fps);

  private:
    Clock::time_point next_{};  // when the next frame may start; unset before the first frame
};

}  // namespace engine
