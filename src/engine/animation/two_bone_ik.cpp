/*
 * Bends a three-joint chain toward a target using the law of cosines. SolvePositions finds where
 * the middle and end joints should go as plain points; Solve then turns the upper bone and after
 * it the lower one to match, so the order of the two rotations matters. Lengths too small to give
 * a direction end the work early.
 */
#include "engine/animation/two_bone_ik.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/transform.h"
#include "engine/math/quat.h"

namespace engine {

namespace {
constexpr float kEpsilon = 1e-5f;

// A unit vector across `dir` on the side of `toward`; any perpendicular when `toward` lies on it.
glm::vec3 Across(const glm::vec3& dir, const glm::vec3& toward, const glm::vec3& fallback) {
    // Removes the part along `dir`, leaving the sideways part. If both points lie on the line, the
    // cross product uses the y axis, or x when `dir` is nearly vertical, since crossing parallel
    // vectors gives zero.
    glm::vec3 p = toward - glm::dot(toward, dir) * dir;
    if (glm::length(p) < kEpsilon) p = fallback - glm::dot(fallback, dir) * dir;
    if (glm::length(p) < kEpsilon)
        p = glm::cross(dir, std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0));
    return glm::normalize(p);
}
}  // namespace

void TwoBoneIK::SolvePositions(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                               const glm::vec3& target, const glm::vec3& hint, glm::vec3& newB,
                               glm::vec3& newC) {
    newB = b;
    newC = c;
    const float l1 = glm::distance(a, b);
    const float l2 = glm::distance(b, c);
    const glm::vec3 toTarget = target - a;
    const float reach = glm::length(toTarget);
    if (l1 < kEpsilon || l2 < kEpsilon || reach < kEpsilon) return;
    const glm::vec3 dir = toTarget / reach;
    // Within the chain's reach and beyond its fold.
    const float d = std::clamp(reach, std::abs(l1 - l2) + kEpsilon, l1 + l2 - kEpsilon);
    // With l1 = 3, l2 = 4 and d = 5, cosA = (9 + 25 - 16) / 30 = 0.6 and sinA = 0.8, so the middle
    // joint lies 1.8 along `dir` and 2.4 to the side.
    const float cosA = std::clamp((l1 * l1 + d * d - l2 * l2) / (2.0f * l1 * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
    const glm::vec3 side = Across(dir, hint - a, b - a);
    newB = a + l1 * (cosA * dir + sinA * side);
    newC = newB + l2 * glm::normalize(a + d * dir - newB);
}

void TwoBoneIK::Solve(Transform* upper, Transform* lower, Transform* end, const glm::vec3& target,
                      const glm::vec3& hint) {
    if (!upper || !lower || !end) return;
    const glm::vec3 a = upper->position();
    const glm::vec3 b = lower->position();
    const glm::vec3 c = end->position();
    glm::vec3 newB, newC;
    SolvePositions(a, b, c, target, hint, newB, newC);
    if (glm::length(b - a) < kEpsilon || glm::length(newB - a) < kEpsilon) return;
    upper->setRotation(Quat::FromToRotation(b - a, newB - a) * upper->rotation());
    // Read again because turning the upper bone has moved the joints below it; the old b and c
    // would give the wrong rotation.
    const glm::vec3 bNow = lower->position();
    const glm::vec3 cNow = end->position();
    if (glm::length(cNow - bNow) < kEpsilon || glm::length(newC - bNow) < kEpsilon) return;
    lower->setRotation(Quat::FromToRotation(cNow - bNow, newC - bNow) * lower->rotation());
}

}  // namespace engine
