#pragma once
// The older monster's static spawn control, inert: nothing calls `Initialize` (it is no
// start-up hook), its spawn and hide operations do nothing, its meter routine ends at once and
// nothing here raises the two events the older monster listens to. Debug aids and tests raise
// them directly.
#include "common/spine/game_state.h"
#include "common/utility/secure_event.h"
#include "engine/core/routine.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class MonsterSpawning {
  public:
    enum class SpawnType { Object = 0, Noise = 1, Auto = 2 };
    using GameEventInfo = Orvak::Common::GameEvents::GameEventInfo;

    static Orvak::Common::Utility::SecureEvent<SpawnType>& monsterSpawnEvent() { return _monsterSpawnEvent; }
    static Orvak::Common::Utility::SecureEvent<>& monsterHideEvent() { return _monsterHideEvent; }
    static inline float autoSpawnMeter = 0.0f;
    static inline float noiseMeter = 0.0f;
    static inline bool monsterSpawned = false;
    static bool spawnMeterRoutineRunning() { return static_cast<bool>(_spawnMeterRoutine); }
    static bool spawnMeterActive() { return _spawnMeterActive; }

    static void Initialize();
    static void GameStateReceived(GameState::State newState);
    static void ExitStartingRoomReceived(const GameEventInfo& info);
    static void EndCinematicReceived();
    static void StartSpawnMeterRoutine();
    static void StopSpawnMeterRoutine();
    static void MakeNoiseReceived(const GameEventInfo& info);
    static void IncreaseNoiseMeter(float amount);
    static void MonsterSpawnReceived(const GameEventInfo& info);
    static void MonsterHideReceived(const GameEventInfo& info);
    static void SpawnMonster(const glm::vec3& position, float angle, SpawnType type);
    static void SpawnMonsterNearPlayer(SpawnType type);
    static void HideMonster();

    static void Reset();

  private:
    static engine::Routine SpawnMeterRoutine();

    static inline Orvak::Common::Utility::SecureEvent<SpawnType> _monsterSpawnEvent;
    static inline Orvak::Common::Utility::SecureEvent<> _monsterHideEvent;
    static inline float _noiseDecreaseSpeed = 0.05f;  // not used
    static inline bool _spawnMeterActive = false;
    static inline engine::Coroutine _spawnMeterRoutine;
};
