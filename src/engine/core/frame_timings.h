#pragma once
// Where a frame's time goes: phases timed on the steady clock and logged as averages per frame
// every `reportEvery` frames (--frame-times). Off by default; a scope then costs one test.
// Phases may nest ("render" holds "render.scene"); each is reported on its own.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTimings {
  public:
    struct Phase {
        const char* name;  // a literal: phases are told apart by it
        double seconds = 0.0;
    };

    void Enable(int reportEvery) { reportEvery_ = reportEvery > 0 ? reportEvery : 0; }
    bool enabled() const { return reportEvery_ > 0; }
    void Add(const char* phase, double seconds);
    // Called as each frame begins, which ends the one before (and the time between them, such
    // as a frame limiter's wait); every `reportEvery` frames logs the averages and starts again.
    void NextFrame();
    // The log line's text: "N frames, X.XX ms each: input 0.10, ...".
    std::string Report() const;
    const std::vector<Phase>& phases() const { return phases_; }
    int frames() const { return frames_; }

    // Times its own lifetime into `phase` of the current engine's timings, when they are on.
    class Scope {
      public:
        explicit Scope(const char* phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FrameTimings* timings_ = nullptr;
        const char* phase_;
        std::chrono::steady_clock::time_point start_;
    };

  private:
    int reportEvery_ = 0;
    int frames_ = 0;
    std::chrono::steady_clock::time_point frameStart_{};
    double total_ = 0.0;
    std::vector<Phase> phases_;
};

}  // namespace engine
