#pragma once
// The wallet of the game's coins, saved as "coins" on every change.
#include <memory>

#include "common/save/record_check.h"
#include "common/save/save_chunk.h"
#include "common/utility/secure_event.h"
#include "engine/core/archive.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class Coins {
  public:
    struct CoinInfo {
        int coins = 0;
        void Serialize(engine::Archive& a) { a("coins", coins); }
        // The balance is never negative.
        void Check(RecordCheck& check);
    };

    static int numCoins() { return _numCoins; }
    // Raised with the new balance after every change.
    static Orvak::Common::Utility::IntEvent& coinsUpdatedEvent() { return _coinsUpdatedEvent; }
    // Raised with the amount found in the level.
    static Orvak::Common::Utility::IntEvent& coinsPickedUpEvent() { return _coinsPickedUpEvent; }

    // Start-up hook, before any scene: subscribes, then loads.
    static void Initialize();

    static void AddCoins(int amount);
    static void PickupCoins(int amount);
    static void PickupCoinsReceived(const Orvak::Common::GameEvents::GameEventInfo& gameEventInfo);
    static bool HasCoins(int amount) { return _numCoins >= amount; }
    // Never leaves a negative balance.
    static void RemoveCoins(int amount);
    static void ResetCoins() { _numCoins = 0; }

    static SaveChunk<CoinInfo>* chunk() { return _chunk; }
    static void Reset();

  private:
    static void SaveCoins(int);
    static void DataLoaded(const CoinInfo& info);

    static inline int _numCoins = 0;
    static inline Orvak::Common::Utility::IntEvent _coinsUpdatedEvent;
    static inline Orvak::Common::Utility::IntEvent _coinsPickedUpEvent;
    // Owned; never destroyed at exit, where the sign-in event it listens to may already be gone.
    static inline SaveChunk<CoinInfo>* _chunk = nullptr;
};
