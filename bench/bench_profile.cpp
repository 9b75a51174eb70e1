// Cost of the player's records as the game drives them: loading the four records the main menu
// loads at start (each load of the settings also saves them once, through the difficulty), and
// an inventory change, which writes the whole record to disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/startup_hooks.h"
#include "engine/storage/player_prefs.h"
#include "systems/customization/customization.h"
#include "systems/difficulty/difficulty.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/save_info.h"
#include "systems/settings/settings.h"

namespace {

// A game engine over the project's data and a profile file in a temporary folder.
class Profile {
  public:
    Profile() : dir_("/tmp/quarb-profile-bench-XXXXXX") {
        ok_ = mkdtemp(dir_.data()) != nullptr;
        Boot();
    }
    ~Profile() {
        engine_.reset();
        engine::StaticReset::ResetAll();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void Boot() {
        engine_.reset();
        engine::StaticReset::ResetAll();
        ok_ = ok_ && engine::PlayerPrefs::Open(std::filesystem::path(dir_) / "profile.db").ok();
        engine::EngineConfig c;
        c.dataDir = QUARB_SOURCE_DIR "/data";
        engine_ = std::make_unique<engine::Engine>(c);
        ok_ = ok_ && engine_->Init().ok();
    }
    static void StartUp() {
        engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
        engine::StartupHooks::Run(engine::StartupPhase::BeforeFirstScene);
    }
    bool ok() const { return ok_; }

  private:
    std::string dir_;
    bool ok_ = true;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_ProfileStartUpLoad(benchmark::State& state) {
    Profile profile;
    if (!profile.ok()) return state.SkipWithError("cannot make the profile");
    Profile::StartUp();  // first start: the defaults are written
    for (auto _ : state) {
        state.PauseTiming();
        SaveInfo::Reset();
        Settings::Reset();
        Difficulty::Reset();
        Inventory::Reset();
        Customization::Reset();
        state.ResumeTiming();
        // The owners' hooks, then the main menu's loads, as a restart runs them.
        SaveInfo::Initialize();
        Settings::Initialize();
        Customization::Initialize();
        Inventory::Initialize();
        SaveInfo::Load();
        Settings::Load();
        Inventory::Load();
        Customization::Load();
    }
}

void BM_InventoryAddItem(benchmark::State& state) {
    Profile profile;
    if (!profile.ok()) return state.SkipWithError("cannot make the profile");
    Profile::StartUp();
    for (auto _ : state)
        Inventory::AddItem("Cupcakes", 1);
}

}  // namespace

BENCHMARK(BM_ProfileStartUpLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InventoryAddItem)->Unit(benchmark::kMicrosecond);
