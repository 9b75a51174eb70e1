// Cost of saving one profile record: a 2 KB string set and flushed in its own transaction; and
// of opening a profile of the game's size, with its check and load.
#include "engine/storage/key_value_store.h"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

void BM_KeyValueFlush(benchmark::State& state) {
    std::string dir = "/tmp/quarb-kv-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        // The enclosing block ends the store's life before its directory is removed.
        auto store = engine::KeyValueStore::Open(std::filesystem::path(dir) / "prefs.db");
        if (!store.ok()) {
            state.SkipWithError(store.error().c_str());
        } else {
            std::string record(2048, 'x');
            for (auto _ : state) {
                // Flipping the lowest bit turns 'x' (0x78) into 'y' (0x79) or back, so each value
                // differs from the one flushed before it, while the length stays 2048. The modulo
                // keeps the index inside the string.
                record[state.iterations() % record.size()] ^= 1;
                (*store)->SetString("record", record);
                if (auto s = (*store)->Flush(); !s.ok()) {
                    state.SkipWithError(s.error().c_str());
                    // SkipWithError does not leave a range-based loop by itself.
                    break;
                }
            }
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_KeyValueFlush)->Unit(benchmark::kMicrosecond);

void BM_KeyValueOpen(benchmark::State& state) {
    std::string dir = "/tmp/quarb-kv-bench-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const auto file = std::filesystem::path(dir) / "profile.db";
    {
        // Untimed setup: six keys of 600 bytes each, 3600 bytes of values. The block destroys this
        // store before the timed loop opens the same file.
        auto store = engine::KeyValueStore::Open(file);
        if (store.ok()) {
            for (const char* key :
                 {"saveinfo", "settings", "coins", "inventory", "customizations", "leaderboards"})
                (*store)->SetString(key, std::string(600, 'x'));
        }
    }
    for (auto _ : state) {
        // The store is destroyed at the end of each pass, so the time covers closing it as well as
        // opening it.
        auto store = engine::KeyValueStore::Open(file);
        if (!store.ok()) {
            state.SkipWithError(store.error().c_str());
            break;
        }
        benchmark::DoNotOptimize(store->get());
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_KeyValueOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
