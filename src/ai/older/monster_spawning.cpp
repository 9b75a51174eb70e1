/*
 * Connects game events and game state changes to a single meter coroutine and a noise meter.
 * Entering gameplay, leaving the starting room or ending the cinematic asks for the coroutine, and
 * any other game state stops it. Noise adds to its meter only while no monster counts as spawned.
 * All state is static and shared by the whole program, so a registered reset returns it to its
 * defaults.
 */
#include "ai/older/monster_spawning.h"

#include "actors/framework/actor_player.h"
#include "actors/player/actor_cinematic.h"
#include "actors/powerups/actor_powerup_module_ninja.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::Utility::CoroutineRunner;

namespace {
// Constructed during static initialization, which registers the reset without any call from
// elsewhere.
const engine::StaticResetRegistrar g_reset("MonsterSpawning", &MonsterSpawning::Reset);
}

// Each event in the database is optional and skipped when unset. Without a database the game state
// listener is still added.
void MonsterSpawning::Initialize() {
    if (auto* db = GameEventDatabase::instance()) {
        if (db->monsterSpawnEvent)
            GameEventManager::AddListener(db->monsterSpawnEvent.get(), &MonsterSpawnReceived);
        if (db->monsterHideEvent)
            GameEventManager::AddListener(db->monsterHideEvent.get(), &MonsterHideReceived);
        if (db->makeNoiseEvent) GameEventManager::AddListener(db->makeNoiseEvent.get(), &MakeNoiseReceived);
        if (db->exitStartingRoomEvent)
            GameEventManager::AddListener(db->exitStartingRoomEvent.get(), &ExitStartingRoomReceived);
    }
    GameState::gameStateEvent().AddListener(&GameStateReceived);
    _spawnMeterActive = false;
}

// Without a player neither branch runs, so a running routine is not stopped either. The cinematic
// listener is held only for gameplay and removed in other states.
void MonsterSpawning::GameStateReceived(GameState::State newState) {
    Actor* player = Actor_Player::player.get();
    if (!player) return;
    auto* cinematic = player->GetBehaviour<Actor_Cinematic>();
    if (newState == GameState::State::Gameplay) {
        if (cinematic) cinematic->endCinematic3Event.AddListener(&EndCinematicReceived);
        StartSpawnMeterRoutine();
    } else {
        if (cinematic) cinematic->endCinematic3Event.RemoveListener(&EndCinematicReceived);
        StopSpawnMeterRoutine();
    }
}

// Sets the same flag as the cinematic's end. Stopping the routine keeps the flag; only Initialize
// and Reset clear it.
void MonsterSpawning::ExitStartingRoomReceived(const GameEventInfo&) {
    _spawnMeterActive = true;
    StartSpawnMeterRoutine();
}

void MonsterSpawning::EndCinematicReceived() {
    _spawnMeterActive = true;
    StartSpawnMeterRoutine();
}

void MonsterSpawning::StartSpawnMeterRoutine() {
    // The handle doubles as the guard against a second routine, since several events may ask for a
    // start.
    if (_spawnMeterRoutine) return;
    _spawnMeterRoutine = CoroutineRunner::RunCoroutine(SpawnMeterRoutine());
}

void MonsterSpawning::StopSpawnMeterRoutine() {
    if (!_spawnMeterRoutine) return;
    CoroutineRunner::StopCoroutine(_spawnMeterRoutine);
    // An empty handle lets the next start pass its guard.
    _spawnMeterRoutine = engine::Coroutine();
}

engine::Routine MonsterSpawning::SpawnMeterRoutine() {
    // This statement is what makes the function a coroutine; it finishes without waiting for a
    // frame.
    co_return;
}

void MonsterSpawning::MakeNoiseReceived(const GameEventInfo& info) {
    IncreaseNoiseMeter(info.GetFloat("Amount"));
}

// The multiplier stays 1 without a player or the ninja module. With a multiplier of 0.5, an amount
// of 2 adds 1. The meter has no upper limit here.
void MonsterSpawning::IncreaseNoiseMeter(float amount) {
    if (monsterSpawned) return;
    float multiplier = 1.0f;
    if (Actor* player = Actor_Player::player.get())
        if (auto* ninja = player->GetBehaviour<Actor_PowerupModule_Ninja>())
            multiplier = ninja->noiseMultiplier;
    noiseMeter += multiplier * amount;
}

// Only checks that the event carries an object under this key and warns when it does not.
void MonsterSpawning::MonsterSpawnReceived(const GameEventInfo& info) {
    if (!info.GetObject("SpawnPosition"))
        engine::Log::Warning("MonsterSpawning: a monster spawn event without \"SpawnPosition\"");
}

void MonsterSpawning::MonsterHideReceived(const GameEventInfo&) {}
void MonsterSpawning::SpawnMonster(const glm::vec3&, float, SpawnType) {}
void MonsterSpawning::SpawnMonsterNearPlayer(SpawnType) {}
void MonsterSpawning::HideMonster() {}

// Removes the listeners of both events, so whoever needs them afterwards has to subscribe again.
void MonsterSpawning::Reset() {
    _monsterSpawnEvent.RemoveAllListeners();
    _monsterHideEvent.RemoveAllListeners();
    autoSpawnMeter = 0.0f;
    noiseMeter = 0.0f;
    monsterSpawned = false;
    _spawnMeterActive = false;
    _spawnMeterRoutine = engine::Coroutine();
}
