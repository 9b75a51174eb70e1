#pragma once
// A two-bone limb solver: bends a chain upper -> lower -> end so that the end reaches a target
// as far as the bones allow, the middle joint (knee, elbow) bending toward a hint point. Run after
// the animator has posed the bones; it rotates the two upper bones in world space and leaves
// their lengths alone.
#include <glm/vec3.hpp>

namespace engine {

class Transform;

class TwoBoneIK {
  public:
    // Where the middle joint and the end go for a chain at a, b, c reaching for `target`, bent
    // toward `hint`. A target out of reach gets the straight chain pointing at it; one at the
    // root keeps the chain as it is.
    static void SolvePositions(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                               const glm::vec3& target, const glm::vec3& hint, glm::vec3& newB,
                               glm::vec3& newC);
    // Rotates `upper` and `lower` so that `end` reaches for `target`.
    static void Solve(Transform* upper, Transform* lower, Transform* end, const glm::vec3& target,
                      const glm::vec3& hint);
};

}  // namespace engine
