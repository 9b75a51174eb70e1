/*
 * Moves an agent's body over a link in two stages, told apart by `_onNavmeshLink`: false while it
 * walks to the start, true while it crosses. `Update` stores the link data that `WalkHeading`
 * reads, so it has to run first for the heading to match the current link.
 */
#include "ai/navigation/door_link_crossing.h"

#include "ai/monster/monster_math.h"

#include "engine/core/game_object.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_mesh_agent.h"
#include "world/doors/interactable_door.h"

bool DoorLinkCrossing::Update(engine::NavMeshAgent& agent, float dt) {
    if (!agent.isOnOffMeshLink()) {
        // Also clears a crossing that ended some other way, so the next link begins with the walk
        // to its start.
        _onNavmeshLink = false;
        return false;
    }
    _currentNavMeshLink = agent.currentOffMeshLinkData();
    const glm::vec3 offset(0.0f, agent.baseOffset(), 0.0f);
    engine::Transform* body = agent.transform();
    glm::vec3 position = body->position() - offset;
    bool entered = false;
    if (!_onNavmeshLink) {
        // The walk up ends in one frame and the link is entered in the next, when this test first
        // passes.
        if (glm::distance(position, _currentNavMeshLink.startPos) <= kArriveDistance) {
            _onNavmeshLink = entered = true;
            auto& doors = Interactable_Door::doorLinks();
            // A link with no door registered, or whose door is gone or already open, is simply
            // crossed.
            if (auto it = doors.find(_currentNavMeshLink.offMeshLink); it != doors.end())
                if (Interactable_Door* door = it->second.get(); door && !door->open) door->TryToOpen();
        } else {
            // The agent's velocity is zero on a link: its speed sets the pace.
            position = engine::Vec::MoveTowards(position, _currentNavMeshLink.startPos, dt * agent.speed());
            body->setPosition(position + offset);
        }
    }
    if (_onNavmeshLink) {
        // Also runs in the frame of entry, without waiting for the door. A 2 m link takes about 2
        // s whatever the agent's speed.
        position = engine::Vec::MoveTowards(position, _currentNavMeshLink.endPos, dt * kCrossingSpeed);
        body->setPosition(position + offset);
        if (glm::distance(position, _currentNavMeshLink.endPos) <= kArriveDistance) {
            // The velocity is cleared before the link is completed, so the agent resumes its path
            // from rest.
            agent.setVelocity(glm::vec3(0.0f));
            agent.CompleteOffMeshLink();
            // A link that follows at once is entered afresh, door and all.
            _onNavmeshLink = false;
        }
    }
    return entered;
}

float DoorLinkCrossing::WalkHeading(const engine::NavMeshAgent& agent, const glm::vec3& agentPosition,
                                    float fallback) const {
    if (agent.isOnOffMeshLink())
        return monster_math::HeadingTo(
            agentPosition, _onNavmeshLink ? _currentNavMeshLink.endPos : _currentNavMeshLink.startPos,
            fallback);
    // Below this speed the direction is too slight to trust, and the creature keeps the fallback
    // heading.
    if (glm::length(agent.desiredVelocity()) > 0.01f)
        return monster_math::HeadingTo(glm::vec3(0.0f), agent.desiredVelocity(), fallback);
    return fallback;
}
