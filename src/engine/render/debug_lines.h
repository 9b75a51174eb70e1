#pragma once
// Lines game code draws to show what it is thinking (sight cones, paths, chosen points). They are
// kept only in development runs; the renderer draws them over each camera, depth-tested.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/physics/debug_draw.h"

namespace engine {

class DebugLines {
  public:
    static constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kGreen{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};
    static constexpr glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kCyan{0.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kWhite{1.0f};
    static constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};

    // Whether lines are kept: development runs only, so product runs pay nothing.
    static bool enabled();

    // `duration` in game seconds; 0 shows the line for the frame it was added in.
    static void Line(const glm::vec3& from, const glm::vec3& to, const glm::vec4& colour,
                     float duration = 0.0f);
    static void Ray(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& colour,
                    float duration = 0.0f);
    // Three axis-aligned circles.
    static void WireSphere(const glm::vec3& centre, float radius, const glm::vec4& colour);
    // A small axis cross of half-size `size`.
    static void Point(const glm::vec3& position, const glm::vec4& colour, float size);

    // The lines to draw now; lines whose time ran out are dropped first.
    static const std::vector<DebugLine>& Current();
    static void Clear();
};

}  // namespace engine
