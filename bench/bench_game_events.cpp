// Cost of the game-event bus: one raise to a few listeners, and a list of triggers with
// payloads run without delays (what an interactable does when it is used).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/startup_hooks.h"

namespace {

using namespace Orvak::Common::GameEvents;

// Adding up the payload gives each listener a visible result, which keeps the measured calls from
// being optimised away.
struct Counter {
    void Received(const GameEventInfo& info) { total += info.GetInt("Coins"); }
    long long total = 0;
};

// Holds an engine, one event and four listeners on it. The listeners are registered by address, so
// an instance must stay where it was built.
struct BusSetup {
    BusSetup() {
        engine::StaticReset::ResetAll();
        engine::EngineConfig c;
        c.loadAssets = false;
        engine = std::make_unique<engine::Engine>(c);
        (void)engine->Init();
        // The asset database takes ownership; the plain pointer is good until the engine is
        // destroyed.
        event = static_cast<GameEventData*>(
            engine->assets().Add(std::make_unique<GameEventData>(), "assets/bench/event.json"));
        for (auto& l : listeners)
            GameEventManager::AddListener(event, &l, &Counter::Received);
    }
    ~BusSetup() {
        // Done by hand because members are destroyed in reverse order: left to that, the listeners
        // would be gone before the engine.
        engine.reset();
        engine::StaticReset::ResetAll();
    }
    std::unique_ptr<engine::Engine> engine;
    GameEventData* event = nullptr;
    Counter listeners[4];
};

// Measures one raise with a ready payload: each listener reads "Coins" and adds 1 to its total.
void BM_GameEventInvoke(benchmark::State& state) {
    BusSetup bus;
    GameEventInfo info;
    info.PutInt("Coins", 1);
    for (auto _ : state)
        GameEventManager::Invoke(bus.event, info);
    benchmark::DoNotOptimize(bus.listeners[0].total);
}
BENCHMARK(BM_GameEventInvoke);

void BM_GameEventTriggerList(benchmark::State& state) {
    BusSetup bus;
    // The argument is the length of the list. With 8 triggers and 4 listeners one iteration makes
    // 32 listener calls, against 4 for a single trigger.
    std::vector<GameEventTrigger> list(static_cast<size_t>(state.range(0)));
    for (auto& t : list) {
        t.gameEventData = bus.event;
        // Payloads of three types, though the listeners read only "Coins"; the other two add the
        // cost of building a fuller payload.
        t.ints.push_back({"Coins", 1});
        t.bools.push_back({"Enable", true});
        t.floats.push_back({"Radius", 15.0f});
    }
    for (auto _ : state)
        GameEventManager::Execute(list);
    benchmark::DoNotOptimize(bus.listeners[0].total);
}
BENCHMARK(BM_GameEventTriggerList)->Arg(1)->Arg(8);

}  // namespace
