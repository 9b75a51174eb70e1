/*
 * Keeps the coin balance in one static number that every change clamps and then announces through
 * the updated event. Saving hangs on that event: Initialize subscribes SaveCoins to it, so the
 * methods that change the balance never call the save chunk themselves. Coins found in a level
 * arrive as a game event and pass through PickupCoins.
 */
#include "systems/profile/coins.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/startup_hooks.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Coins", &Coins::Initialize);
const engine::StaticResetRegistrar g_reset("Coins", &Coins::Reset);

// A balance never wraps around.
int Balance(std::int64_t value, std::int64_t lowest) {
    // The sum is made in 64 bits and clamped before narrowing: 2147483647 plus 1 stays 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(value, lowest, std::numeric_limits<int>::max()));
}
}  // namespace

void Coins::CoinInfo::Check(RecordCheck& check) {
    check.Range("coins", coins, 0, std::numeric_limits<int>::max(), 0);
}

// Load comes last because a record that arrives before DataLoaded is subscribed would not reach
// the balance.
void Coins::Initialize() {
    delete _chunk;
    _chunk = new SaveChunk<CoinInfo>("coins");
    _coinsUpdatedEvent.AddListener(&Coins::SaveCoins);
    _chunk->dataLoadedEvent.AddListener(&Coins::DataLoaded);
    if (auto* events = GameEventDatabase::instance(); events && events->addCoinsEvent)
        GameEventManager::AddListener(events->addCoinsEvent.get(), &Coins::PickupCoinsReceived);
    _chunk->Load();
}

void Coins::SaveCoins(int) {
    if (_chunk) _chunk->Save(CoinInfo{_numCoins});
}

// Sets the balance without raising the updated event, so a load does not trigger a save of what
// was just read.
void Coins::DataLoaded(const CoinInfo& info) {
    _numCoins = info.coins;
}

void Coins::AddCoins(int amount) {
    _numCoins = Balance(std::int64_t{_numCoins} + amount, std::numeric_limits<int>::min());
    _coinsUpdatedEvent.Invoke(_numCoins);
}

// The first event carries the new balance and saves it; the second carries only the amount found.
void Coins::PickupCoins(int amount) {
    _numCoins = Balance(std::int64_t{_numCoins} + amount, std::numeric_limits<int>::min());
    _coinsUpdatedEvent.Invoke(_numCoins);
    _coinsPickedUpEvent.Invoke(amount);
}

void Coins::PickupCoinsReceived(const GameEventInfo& gameEventInfo) {
    PickupCoins(gameEventInfo.GetInt("Coins"));
}

// Removing 50 from 30 leaves 0 and reports no shortfall, so ask HasCoins first when the full price
// matters.
void Coins::RemoveCoins(int amount) {
    _numCoins = Balance(std::int64_t{_numCoins} - amount, 0);
    _coinsUpdatedEvent.Invoke(_numCoins);
}

void Coins::Reset() {
    _numCoins = 0;
    _coinsUpdatedEvent.RemoveAllListeners();
    _coinsPickedUpEvent.RemoveAllListeners();
    delete _chunk;
    _chunk = nullptr;
}
