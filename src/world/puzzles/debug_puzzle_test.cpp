/*
 * Takes a puzzle scene from load to free roam. Awake makes the door codes, Start requests the
 * "Game" scene if it is absent, and a coroutine then waits for the player and the roam before it
 * places the player and changes the game state.
 */
#include "world/puzzles/debug_puzzle_test.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/debug_player_roam.h"
#include "common/spine/game_state.h"
#include "common/spine/scene_transition.h"
#include "common/spine/scene_transition_request.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/object_queries.h"
#include "engine/core/scene.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(Debug_PuzzleTest);

void Debug_PuzzleTest::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_startPosition", _startPosition);
    a("_startYaw", _startYaw);
}

void Debug_PuzzleTest::Awake() {
    // Before the locks of this scene start: they check their numbers against the codes then.
    DoorCodes::GenerateDoorCodes();
}

void Debug_PuzzleTest::Start() {
    using Orvak::Common::Utility::SceneTransition;
    using Orvak::Common::Utility::SceneTransitionRequest;
    // Skipped when the game scene is already loaded, so it is not requested twice. The request
    // names this scene as the active one.
    if (!SceneTransition::loadedScenes().count("Game")) {
        SceneTransitionRequest request;
        request.loadScenes = std::vector<std::string>{"Game"};
        request.useLoadingScreen = true;
        request.activeSceneName = gameObject()->scene()->name();
        SceneTransition::Transition(std::move(request));
    }
    StartCoroutine(BeginWhenLoaded());
}

engine::Routine Debug_PuzzleTest::BeginWhenLoaded() {
    using Orvak::Common::Utility::SceneTransition;
    Debug_PlayerRoam* roam = nullptr;
    // The roam is looked up last, once a player exists and no transition is running or queued, and
    // the loop repeats each frame until it is found.
    while (!Actor_Player::player || SceneTransition::transitioning() || SceneTransition::queuedCount() > 0 ||
           !(roam = engine::FindObjectOfType<Debug_PlayerRoam>(true)))
        co_await engine::WaitNextFrame{};
    // The movement behaviour takes the yaw as well; the fallback sets the position alone.
    if (auto* movement = Actor_Player::player->GetBehaviour<Actor_PlayerMovement>())
        movement->TeleportReceived(_startPosition, _startYaw);
    else
        Actor_Player::player->transform()->setPosition(_startPosition);
    // The roam wakes the player once it sees this scene; without a level to start a cinematic
    // the game goes straight to free roam.
    roam->_levelScene = gameObject()->scene()->name();
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam);
    engine::Log::Info("Debug_PuzzleTest: player at the start of \"{}\"", roam->_levelScene);
}
