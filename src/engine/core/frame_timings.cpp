/*
 * Sums the seconds spent in each named phase and logs them as averages per frame. A Scope adds its
 * lifetime to a phase when it ends, while NextFrame counts whole frames, reports, and resets the
 * sums.
 */
#include "engine/core/frame_timings.h"

#include <cstring>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

void FrameTimings::Add(const char* phase, double seconds) {
    for (auto& p : phases_)
        if (p.name == phase || std::strcmp(p.name, phase) == 0) {
            p.seconds += seconds;
            return;
        }
    phases_.push_back({phase, seconds});
}

void FrameTimings::NextFrame() {
    if (!enabled()) return;
    const auto now = std::chrono::steady_clock::now();
    // The whole frame is measured end to end, so time outside every phase shows too.
    if (frameStart_ != std::chrono::steady_clock::time_point{}) {
        total_ += std::chrono::duration<double>(now - frameStart_).count();
        ++frames_;
    }
    frameStart_ = now;
    if (frames_ < reportEvery_) return;
    Log::Info("frame times: {}", Report());
    frames_ = 0;
    total_ = 0.0;
    // Phases stay in the list with zero time, which keeps their order the same from one report to
    // the next.
    for (auto& p : phases_)
        p.seconds = 0.0;
}

std::string FrameTimings::Report() const {
    // Avoids dividing by zero before a frame is complete. Two frames totalling 0.04 s print as
    // 20.00 ms each.
    const double n = frames_ > 0 ? frames_ : 1;
    std::string out = fmt::format("{} frames, {:.2f} ms each", frames_, total_ * 1000.0 / n);
    const char* sep = ": ";
    for (const auto& p : phases_) {
        out += fmt::format("{}{} {:.2f}", sep, p.name, p.seconds * 1000.0 / n);
        sep = ", ";
    }
    return out;
}

FrameTimings::Scope::Scope(const char* phase) : phase_(phase) {
    // With no engine or timings off, timings_ stays null and the destructor adds nothing.
    if (!Engine::HasCurrent()) return;
    if (auto& t = Engine::Current().timings(); t.enabled()) {
        timings_ = &t;
        start_ = std::chrono::steady_clock::now();
    }
}

FrameTimings::Scope::~Scope() {
    if (timings_)
        timings_->Add(phase_,
                      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
}

}  // namespace engine
