/*
 * Places a creature at the start of its rise and works out the points along it, keeping no state:
 * the point `Begin` returns is the `end` meant for `At`.
 */
#include "ai/navigation/creature_emergence.h"

#include <glm/common.hpp>

#include "engine/core/transform.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_mesh_agent.h"

glm::vec3 CreatureEmergence::Begin(engine::NavMeshAgent* agent, engine::Transform& body,
                                   const glm::vec3& object, const glm::vec3& end) {
    engine::NavMeshHit hit;
    const glm::vec3 onMesh =
        engine::NavMesh::SamplePosition(end - glm::vec3(0.0f, 1.0f, 0.0f), hit, kSampleRadius) ? hit.position
                                                                                               : end;
    // The agent is optional; without one only the body is moved.
    if (agent) {
        agent->Warp(object);
        agent->Pull(object);
    }
    body.setPosition(object);
    return onMesh;
}

glm::vec3 CreatureEmergence::At(const glm::vec3& start, const glm::vec3& end, float progress, float lift) {
    // The lift is added to the straight line: from height 0 to 1 at progress 0.5 with lift 1, y is
    // 0.5 + 0.75 = 1.25.
    glm::vec3 at = glm::mix(start, end, progress);
    at.y += kRise * lift;
    return at;
}
