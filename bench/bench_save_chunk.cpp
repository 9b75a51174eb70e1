// Cost of saving and loading one save record through its chunk on the real preference store
// (serialise, write, commit), and of loading it back into a record.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/save/save_chunk.h"
#include "engine/core/startup_hooks.h"
#include "engine/storage/player_prefs.h"

namespace {

// Serialize names each field once, so the key strings and the field order are defined in one
// place.
struct InventoryLike {
    int coins = 0;
    std::vector<std::string> items;
    std::vector<int> counts;
    std::string equipped;
    void Serialize(engine::Archive& a) {
        a("coins", coins);
        a("items", items);
        a("counts", counts);
        a("equipped", equipped);
    }
};

// Gives 40 items, item_0 to item_39, with counts 0 to 39, so both lists have the same length;
// coins keeps its default of 0.
InventoryLike MakeRecord() {
    InventoryLike r;
    for (int i = 0; i < 40; ++i) {
        r.items.push_back("item_" + std::to_string(i));
        r.counts.push_back(i);
    }
    r.equipped = "skin_default";
    return r;
}

void BM_SaveChunkSave(benchmark::State& state) {
    // mkdtemp writes the final name over the X characters, so the path has to be a mutable string.
    std::string dir = "/tmp/quarb-chunk-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::StaticReset::ResetAll();
    if (auto s = engine::PlayerPrefs::Open(std::filesystem::path(dir) / "profile.db"); !s.ok()) {
        state.SkipWithError(s.error().c_str());
    } else {
        SaveChunk<InventoryLike> chunk("inventory");
        auto record = MakeRecord();
        for (auto _ : state) {
            ++record.coins;
            chunk.Save(record);
        }
    }
    // Reached whether or not Open succeeded, and before the directory that holds the database is
    // deleted.
    engine::StaticReset::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveChunkSave)->Unit(benchmark::kMicrosecond);

void BM_SaveChunkLoad(benchmark::State& state) {
    engine::StaticReset::ResetAll();
    engine::PlayerPrefs::OpenInMemory();
    SaveChunk<InventoryLike> chunk("inventory");
    long long loaded = 0;
    // The sum reads a field of each record delivered and later goes to DoNotOptimize, so the
    // compiler cannot discard the listener's work.
    chunk.dataLoadedEvent.AddListener(Orvak::Common::Utility::SecureEvent<const InventoryLike&>::Bind(
        &chunk, &loaded, [&](const InventoryLike& r) { loaded += r.coins; }));
    // One untimed save gives the loop a record to load.
    chunk.Save(MakeRecord());
    for (auto _ : state)
        chunk.Load();
    benchmark::DoNotOptimize(loaded);
    engine::StaticReset::ResetAll();
}
BENCHMARK(BM_SaveChunkLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
