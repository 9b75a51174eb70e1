#pragma once
// How a creature's agent crosses a doorway link under script: the agent stops at the link (it
// never crosses by itself); each frame, before the brain moves the body, this walks it to the
// link's start at the agent's speed, opens a closed door there, walks it to the end at 1 m/s
// and completes the link. Positions are the agent's own (its base offset removed). One per
// creature brain.
#include <glm/vec3.hpp>

#include "engine/nav/off_mesh_link.h"

namespace engine {
class NavMeshAgent;
}

class DoorLinkCrossing {
  public:
    static constexpr float kArriveDistance = 0.01f;
    static constexpr float kCrossingSpeed = 1.0f;

    // One frame of `dt` seconds; true in the frame the agent enters a link (for the monster's
    // doorway event).
    bool Update(engine::NavMeshAgent& agent, float dt);

    // The heading (yaw degrees) of a creature walking its agent's path from `agentPosition`:
    // towards the link's end while crossing, its start while walking up to it, else along the
    // agent's desired velocity; `fallback` when standing still.
    float WalkHeading(const engine::NavMeshAgent& agent, const glm::vec3& agentPosition,
                      float fallback) const;

    bool onNavmeshLink() const { return _onNavmeshLink; }
    const engine::OffMeshLinkData& currentNavMeshLink() const { return _currentNavMeshLink; }

  private:
    bool _onNavmeshLink = false;
    engine::OffMeshLinkData _currentNavMeshLink;
};
