/*
 * Rebuilds the navigation mesh on request and finds the door an agent is about to pass. A rebuild
 * comes in through the game event or a direct call and ends by telling the listeners. Doors
 * register themselves in a shared list, and `GetCurrentDoor` matches the ends of their links
 * against the agent's position and the corners of its path.
 */
#include "ai/navigation/pathing.h"

#include <algorithm>
#include <cmath>

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/nav/nav_mesh.h"
#include "world/doors/interactable_door.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "Pathing",
                                          &Pathing::Initialize);
const engine::StaticResetRegistrar g_reset("Pathing", &Pathing::Reset);

// A corner or an agent stands at a link end when within 0.05 m across and 0.5 m up or down.
bool AtLinkEnd(const glm::vec3& p, const glm::vec3& end) {
    // Height is tested apart from the ground plane and more loosely. Offsets of 0.03 in x and z
    // give 0.042 and match; 0.04 in both give 0.057 and do not.
    return std::hypot(p.x - end.x, p.z - end.z) <= 0.05f && std::abs(p.y - end.y) <= 0.5f;
}
}  // namespace

void Pathing::Initialize() {
    if (auto* db = GameEventDatabase::instance(); db && db->rebuildNavMeshEvent)
        GameEventManager::AddListener(db->rebuildNavMeshEvent.get(), &Pathing::RebuildNavMeshReceived);
}

void Pathing::RebuildNavMeshReceived(const GameEventInfo&) {
    engine::Log::Info("Recalc");
    RecalculateNavMesh();
}

void Pathing::RecalculateNavMesh() {
    // A surface that fails keeps its old mesh and is logged by the build.
    engine::NavMesh::BuildAll();
    // Sent after the build, so a listener that asks for a path gets it from the new mesh.
    _pathingRecalculatedEvent.Invoke();
}

void Pathing::RegisterDoor(Interactable_Door* door) {
    if (!door) return;
    // Doors that no longer exist are cleared out first, so the list does not grow with dead
    // entries; a door registered twice is kept once.
    std::erase_if(_allDoors, [](const auto& d) { return !d; });
    if (std::find(_allDoors.begin(), _allDoors.end(), engine::Ref<Interactable_Door>(door)) ==
        _allDoors.end())
        _allDoors.emplace_back(door);
}

void Pathing::DeregisterDoor(Interactable_Door* door) {
    std::erase_if(_allDoors, [door](const auto& d) { return !d || d.get() == door; });
}

// Finds the door whose link has the agent at one end and a path corner at the other. With a link
// from z 0 to z 1, an agent at z 0 and a corner at z 1 give the door with `reverse` false;
// swapped, `reverse` is true. The first match in registration order wins.
Interactable_Door* Pathing::GetCurrentDoor(bool& reverse, const glm::vec3& currentPosition,
                                           const engine::NavMeshPath& path) {
    // Cleared up front, so it is false as well when no door is found.
    reverse = false;
    for (auto& ref : _allDoors) {
        Interactable_Door* door = ref.get();
        engine::OffMeshLink* link = door ? door->pathfindingLink() : nullptr;
        if (!link) continue;
        glm::vec3 start = link->startPosition(), end = link->endPosition();
        // Any corner may match, not just the next one; a path without corners finds no door.
        for (auto& corner : path.corners()) {
            if (AtLinkEnd(currentPosition, start)) {
                if (AtLinkEnd(corner, end)) return door;
            } else if (AtLinkEnd(currentPosition, end) && AtLinkEnd(corner, start)) {
                reverse = true;
                return door;
            }
        }
    }
    return nullptr;
}

void Pathing::Reset() {
    _pathingRecalculatedEvent.RemoveAllListeners();
    // Only the list is emptied; the doors themselves are not touched.
    _allDoors.clear();
}
