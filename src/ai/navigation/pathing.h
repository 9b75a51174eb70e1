#pragma once
// Navigation upkeep: rebuilds every navigation surface when the level starts or a designer
// event ("rebuildNavMeshEvent") asks, and keeps the list of doors whose links creatures cross.
#include <vector>

#include <glm/vec3.hpp>

#include "common/utility/secure_event.h"
#include "engine/core/ref.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}
namespace engine {
class NavMeshPath;
}
class Interactable_Door;

class Pathing {
  public:
    // Raised after every rebuild, also after a failed one (the old mesh stays).
    static Orvak::Common::Utility::SecureEvent<>& pathingRecalculatedEvent() {
        return _pathingRecalculatedEvent;
    }
    // Every door that has started and not been destroyed, in start order.
    static const std::vector<engine::Ref<Interactable_Door>>& allDoors() { return _allDoors; }

    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    static void RebuildNavMeshReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    // Rebuilds every enabled surface, in the order they registered, at once: paths asked for
    // afterwards use the new mesh, agents re-plan, links keep their state.
    static void RecalculateNavMesh();
    static void RegisterDoor(Interactable_Door* door);
    static void DeregisterDoor(Interactable_Door* door);
    // The door whose link the agent at `currentPosition` is about to take along `path`;
    // `reverse` when it crosses from the link's end to its start.
    static Interactable_Door* GetCurrentDoor(bool& reverse, const glm::vec3& currentPosition,
                                             const engine::NavMeshPath& path);

    static void Reset();

  private:
    static inline Orvak::Common::Utility::SecureEvent<> _pathingRecalculatedEvent;
    static inline std::vector<engine::Ref<Interactable_Door>> _allDoors;
};
