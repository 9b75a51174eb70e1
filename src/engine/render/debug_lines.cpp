/*
 * Collects coloured line segments from game code in one shared list and hands the renderer those
 * still due. Larger shapes are broken down into calls to Line, the one place that adds entries.
 * Expired entries are removed when a line is added or the list is read, at most once per frame
 * number.
 */
#include "engine/render/debug_lines.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/application.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/time.h"

namespace engine {
namespace {

struct Entry {
    DebugLine line;
    int64_t frame = 0;   // the frame it was added in
    float until = 0.0f;  // game time it lasts to
};

struct State {
    std::vector<Entry> entries;
    std::vector<DebugLine> current;
    int64_t prunedFrame = -1;
};

// Created on first use, so it is ready even for calls made while other statics are being set up.
State& S() {
    static State s;
    return s;
}

// A line outlives its frame only while its time lasts, so a paused game (time standing still)
// does not pile up the lines added every frame.
void Prune() {
    auto& s = S();
    const int64_t frame = Time::frameCount();
    if (frame == s.prunedFrame) return;
    s.prunedFrame = frame;
    const float now = Time::time();
    // Both conditions must hold. A line of duration 0 added in frame 10 at time 5.0 survives frame
    // 10 by the first, and goes in frame 11 even if the time is still 5.0.
    std::erase_if(s.entries, [&](const Entry& e) { return e.frame < frame && e.until <= now; });
}

// Hooks Clear into the engine's static reset, since the list outlives any one scene or object.
const StaticResetRegistrar g_reset("DebugLines", &DebugLines::Clear);

}  // namespace

bool DebugLines::enabled() {
    return Application::isDevelopment();
}

void DebugLines::Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour, float duration) {
    if (!enabled()) return;
    Prune();
    S().entries.push_back({{from, to, colour}, Time::frameCount(), Time::time() + std::max(duration, 0.0f)});
}

void DebugLines::Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& colour,
                     float duration) {
    Line(origin, origin + direction, colour, duration);
}

void DebugLines::WireSphere(const glm::vec3& centre, float radius, const glm::vec4& colour) {
    // Line would refuse the segments anyway; checking here saves computing them.
    if (!enabled()) return;
    constexpr int kSegments = 16;
    for (int axis = 0; axis < 3; ++axis) {
        for (int i = 0; i < kSegments; ++i) {
            // Draws 16 segments in each of the three planes, 48 lines in all. Axis 0 gives the
            // circle in y and z, and k = 16 comes back round to the start, closing it.
            auto at = [&](int k) {
                const float a = 6.2831853f * static_cast<float>(k) / kSegments;
                glm::vec3 p(0.0f);
                p[(axis + 1) % 3] = std::cos(a) * radius;
                p[(axis + 2) % 3] = std::sin(a) * radius;
                return centre + p;
            };
            Line(at(i), at(i + 1), colour);
        }
    }
}

void DebugLines::Point(const glm::vec3& position, const glm::vec4& colour, float size) {
    for (int axis = 0; axis < 3; ++axis) {
        glm::vec3 d(0.0f);
        d[axis] = size;
        Line(position - d, position + d, colour);
    }
}

// Returns a shared buffer that the next call refills, so the reference must not be kept for later.
const std::vector<DebugLine>& DebugLines::Current() {
    auto& s = S();
    Prune();
    s.current.clear();
    for (const auto& e : s.entries)
        s.current.push_back(e.line);
    return s.current;
}

void DebugLines::Clear() {
    S() = State{};
}

}  // namespace engine
