/*
 * Brings a level to a walkable state for debugging and reports on the player. Start launches a
 * coroutine that waits for the level scene, makes sure there is a navigation mesh, wakes the
 * player and then settles game state, cursor and fade. The order matters, as each step relies on
 * the ones before it. The two report methods only read state, and both are logged when the
 * application quits.
 */
#include "actors/player/debug_player_roam.h"

#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_player_movement.h"

#include <fmt/format.h>

#include "actors/framework/actor_player.h"
#include "actors/input/cursor_control.h"
#include "ai/house/room.h"
#include "ai/house/room_network.h"
#include "ai/navigation/pathing.h"
#include "common/spine/camera_fading.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/nav/nav_mesh_surface.h"
#include "world/level/level.h"

ENGINE_REGISTER_TYPE(Debug_PlayerRoam);

void Debug_PlayerRoam::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_player", _player);
    a("_levelScene", _levelScene);
}

std::string Debug_PlayerRoam::Report() const {
    Actor* player = Actor_Player::player.get();
    if (!player) return "player: none";
    glm::vec3 p = player->transform()->position();
    // The room may be null, for instance when the player stands outside all of them, and is then
    // printed as "none".
    Room* room = RoomNetwork::GetPlayerRoom();
    return fmt::format("player at ({:.2f}, {:.2f}, {:.2f}), floor {}, room {}", p.x, p.y, p.z,
                       RoomNetwork::GetFloor(p), room ? room->id() : std::string("none"));
}

void Debug_PlayerRoam::Start() {
    // Both routines run side by side, so the cursor handling does not wait for the level.
    StartCoroutine(WakeWhenLoaded());
    StartCoroutine(CursorControl::CursorRoutine());
}

bool Debug_PlayerRoam::LevelReady() const {
    using Orvak::Common::Utility::SceneTransition;
    // The queue is checked as well as the running transition, because a queued one has not begun
    // yet. With an empty scene name only the transitions are waited for.
    return SceneTransition::queuedCount() == 0 && !SceneTransition::transitioning() &&
           (_levelScene.empty() || engine::Engine::Current().scenes().GetSceneByName(_levelScene));
}

engine::Routine Debug_PlayerRoam::WakeWhenLoaded() {
    while (!LevelReady())
        co_await engine::WaitNextFrame{};
    // A level scene with a `Level` has built the mesh in its set-up; a bare one is built here.
    if (!Level::current()) Pathing::RecalculateNavMesh();
    // Summed over all active surfaces for the log; a count of 0 there shows that no mesh was
    // built.
    int polygons = 0;
    for (auto* surface : engine::NavMeshSurface::activeSurfaces())
        polygons += surface->polygonCount();
    engine::Log::Info("Debug_PlayerRoam: navigation mesh built, {} polygons", polygons);
    // Comes after the wait and the mesh, so the player does not wake in a level that is still
    // incomplete.
    if (auto* player = _player.get()) player->SetActive(true);
    // The level hands over through the entry cinematic; a level without one is walked at once.
    auto* cinematic = Actor_Player::player ? Actor_Player::player->GetBehaviour<Actor_Cinematic>() : nullptr;
    // Read after the player is activated, so a cinematic that the activation has begun is already
    // seen and free roam is not forced over it.
    const bool inCinematic = cinematic && cinematic->cinematicRunning();
    if (!inCinematic && GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
        GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    // The menus freed the pointer and left the screen black: walking takes the one, lifts the other.
    CursorControl::HideCursor();
    // A screen that is already clear starts no fade.
    if (CameraFading::currentFadeAlpha > 0.0f) CameraFading::FadeFromBlack();
    engine::Log::Info("Debug_PlayerRoam: free roam in \"{}\"", _levelScene);
}

std::string Debug_PlayerRoam::SlotReport() const {
    Actor* player = Actor_Player::player.get();
    auto* tool = player ? player->GetBehaviour<Actor_MultiTool>() : nullptr;
    if (!tool) return "multitool: none";
    std::string slots;
    for (auto& s : tool->moduleSlots()) {
        if (!slots.empty()) slots += ", ";
        // The lock is tested first, so a locked slot reads "locked" even if it holds a module.
        slots += s.locked ? "locked" : s.HasModule() ? s.equippedModuleData->id : "empty";
    }
    // The player needs no second null check: a tool was found, and that lookup is made only with a
    // player.
    auto* movement = player->GetBehaviour<Actor_PlayerMovement>();
    return fmt::format("multitool [{}], selected {}, view pitch {:.1f}", slots, tool->selectedSlotIndex(),
                       movement ? movement->currentPitch() : 0.0f);
}

// Both reports cope with a missing player, so quitting before the level is ready still logs two
// lines.
void Debug_PlayerRoam::OnApplicationQuit() {
    engine::Log::Info("Debug_PlayerRoam: {}", Report());
    engine::Log::Info("Debug_PlayerRoam: {}", SlotReport());
}
