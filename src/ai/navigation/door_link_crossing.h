#pragma once
// How a creature's agent crosses a doorway link under script: the agent stops at the link (it
// never crosses by itself); each frame, before the brain moves the body, this walks it to the
// link's start at the agent's speed, opens a closed door there, walks it to the end at 1 m/s
// and completes the link. Positions are the agent's own (its base offset removed). One per
// creature brain.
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

    bool onNavmeshLink() const { return _onNavmeshLink; }
    const engine::OffMeshLinkData& currentNavMeshLink() const { return _currentNavMeshLink; }

  private:
    bool _onNavmeshLink = false;
    engine::OffMeshLinkData _currentNavMeshLink;
};
