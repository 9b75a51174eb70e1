/*
 * Steps one leg at a time, at a pace taken from how fast the body moves or turns. The caller sets
 * the velocity and turn rate, moves the body and then calls the stepper each frame. The index and
 * the time of the last step carry the sequence from one call to the next.
 */
#include "ai/older/creature_gait.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "ai/older/procedural_leg_placement.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/render/debug_lines.h"

void CreatureGait::Serialize(engine::Archive& a) {
    a("target", target);
    a("velocity", velocity);
    a("averageRotationRadius", averageRotationRadius);
    a("rSpeed", rSpeed);
    a("targetDirection", targetDirection);
    a("legs", legs);
    a("index", index);
    a("dynamicGait", dynamicGait);
    a("timeBetweenSteps", timeBetweenSteps);
    a("maxTargetDistance", maxTargetDistance);
    a("stopDistance", stopDistance);
}

void CreatureGait::Steppy(engine::Transform* body, float mSpeed) {
    if (dynamicGait) {
        // Takes the faster of the walking speed and the arc speed at the rotation radius. Turning
        // 90 degrees per second at radius 3 gives 4.71 units per second, so with a target distance
        // of 1 the interval becomes about 0.21 s.
        const float pace = std::max(glm::length(velocity) * mSpeed,
                                    std::abs(rSpeed * glm::pi<float>() / 180.0f * averageRotationRadius));
        timeBetweenSteps = pace > 0.0f ? maxTargetDistance / pace : std::numeric_limits<float>::infinity();
    }
    const int count = static_cast<int>(legs.size());
    // An infinite interval marks a body at rest, and the count check protects the modulo and
    // division below.
    if (count == 0 || !std::isfinite(timeBetweenSteps)) return;
    // Brings a loaded index of any sign into range: with 4 legs, -1 becomes 3 and 6 becomes 2.
    index = ((index % count) + count) % count;
    const float now = engine::Time::time();
    // The interval covers a round of all legs, so each waits for its share: 0.25 s over 4 legs is
    // 0.0625 s.
    if (!(now > lastStep + timeBetweenSteps / static_cast<float>(count))) return;
    auto* leg = legs[static_cast<size_t>(index)].get();
    if (!leg) return;
    const glm::vec3 p = leg->restingPosition() + velocity;
    const glm::vec3 o = body->position();
    // How far the resting point shifts when the body turns for half a second about its vertical
    // axis. At 90 degrees per second a point 1 unit away turns 45 degrees and shifts by about
    // 0.77.
    const glm::vec3 w = (o + engine::Quat::AngleAxis(rSpeed * 0.5f, glm::vec3(0, 1, 0)) * (p - o)) - p;
    leg->stepDuration = std::min(0.5f, timeBetweenSteps * 0.5f);
    leg->worldVelocity = w + velocity;
    leg->Step();
    lastStep = now;
    index = (index + 1) % count;
}

// The sign of the triple product; parallel and opposite directions both give 0. Forward (0, 0, 1)
// with target (1, 0, 0) and up (0, 1, 0) gives +1.
float CreatureGait::AngleDir(const glm::vec3& forward, const glm::vec3& targetDir, const glm::vec3& up) {
    const float d = glm::dot(glm::cross(forward, targetDir), up);
    return d > 0.0f ? 1.0f : d < 0.0f ? -1.0f : 0.0f;
}

void CreatureGait::Draw(const engine::Transform* body) const {
    if (!engine::DebugLines::enabled() || !body) return;
    engine::DebugLines::WireSphere(body->position(), averageRotationRadius, engine::DebugLines::kWhite);
    for (const auto& ref : legs) {
        auto* leg = ref.get();
        if (!leg) continue;
        const glm::vec3 rest = leg->restingPosition();
        const glm::vec3 desired = leg->desiredPosition();
        engine::DebugLines::Line(rest, desired, engine::DebugLines::kBlue);
        engine::DebugLines::WireSphere(rest, 0.1f, engine::DebugLines::kBlack);
        engine::DebugLines::WireSphere(desired, 0.1f, engine::DebugLines::kGreen);
    }
}
