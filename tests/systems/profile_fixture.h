#pragma once
// A game process over a profile file: the project's data, the null audio back end and the
// start-up hooks of the player's records. Boot() again is a restart over the same file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "common/glossa/device_language.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/storage/player_prefs.h"
#include "support/engine_fixture.h"

namespace quarb_test {

class ProfileTest : public ::testing::Test {
  protected:
    void SetUp() override { Boot(); }
    void TearDown() override {
        engine_.reset();
        engine::StaticReset::ResetAll();
        Orvak::Glossa::DeviceLanguage::ClearOverride();
    }

    // With `assets` the engine holds only those documents, else the game's data.
    void Boot(const std::map<std::string, engine::Json>* assets = nullptr) {
        engine_.reset();
        engine::StaticReset::ResetAll();
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_.path() / "profile.db").ok());
        auto c = TestConfig(assets == nullptr);
        c.profileDir = dir_.path();
        engine_ = std::make_unique<engine::Engine>(c);
        auto s = engine_->Init();
        ASSERT_TRUE(s.ok()) << s.error();
        if (assets) {
            auto loaded = engine_->assets().LoadFromJson(*assets);
            ASSERT_TRUE(loaded.ok()) << loaded.error();
        }
        auto audio =
            std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioBackend>(), c.dataDir);
        ASSERT_TRUE(audio->LoadBanks().ok());
        audio_ = audio.get();
        engine_->AddSubsystem(std::move(audio));
    }
    // The start-up phases before the first scene, as the executable runs them.
    void StartUp() {
        engine::StartupHooks::Run(engine::StartupPhase::BeforeAnyScene);
        engine::StartupHooks::Run(engine::StartupPhase::BeforeFirstScene);
    }
    static std::string Stored(const std::string& key) { return engine::PlayerPrefs::GetString(key); }
    static bool HasStored(const std::string& key) { return engine::PlayerPrefs::HasKey(key); }
    static void Store(const std::string& key, const std::string& value) {
        engine::PlayerPrefs::SetString(key, value);
        (void)engine::PlayerPrefs::Save();
    }

    engine::Engine& eng() { return *engine_; }
    TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::AudioEngine* audio_ = nullptr;
};

}  // namespace quarb_test
