#pragma once
// How a creature rises out of the furniture or vent it hid in, shared by the monster and the
// family: the agent is warped and held at the object, and the body rises along a height curve
// to a point on the navigation mesh near where it is to stand.
#include <glm/vec3.hpp>

namespace engine {
class NavMeshAgent;
class Transform;
}  // namespace engine

struct CreatureEmergence {
    static constexpr float kSampleRadius = 2.5f;
    static constexpr float kRise = 0.75f;

    // Puts the agent and the body at `object`; the rise's end: the mesh point nearest a metre
    // under `end`, or `end` itself off the mesh.
    static glm::vec3 Begin(engine::NavMeshAgent* agent, engine::Transform& body, const glm::vec3& object,
                           const glm::vec3& end);
    // Where the body is at `progress` (0 to 1) of the rise; `lift` is the height curve's value there.
    static glm::vec3 At(const glm::vec3& start, const glm::vec3& end, float progress, float lift);
};
