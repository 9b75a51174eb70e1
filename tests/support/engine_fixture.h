#pragma once
// A fresh engine per test, over the project's data (or none), with the static systems reset.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "support/temp_dir.h"

namespace quarb_test {

inline std::filesystem::path SourceData() {
    return std::filesystem::path(QUARB_SOURCE_DIR) / "data";
}

inline engine::EngineConfig TestConfig(bool loadAssets = false) {
    engine::EngineConfig c;
    c.dataDir = SourceData();
    c.headless = true;
    c.loadAssets = loadAssets;
    return c;
}

// A fresh engine with the static systems reset, for helpers that are not fixtures; a failed
// Init fails the test.
inline std::unique_ptr<engine::Engine> StartEngine(engine::EngineConfig config) {
    engine::StaticReset::ResetAll();
    auto e = std::make_unique<engine::Engine>(std::move(config));
    auto s = e->Init();
    EXPECT_TRUE(s.ok()) << s.error();
    return e;
}

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto c = TestConfig(loadAssets());
        c.development = development();
        Boot(c);
    }
    void TearDown() override {
        engine_.reset();
        engine::StaticReset::ResetAll();
    }
    virtual bool loadAssets() const { return false; }
    virtual bool development() const { return false; }

    void Boot(engine::EngineConfig config) {
        engine_.reset();
        engine_ = StartEngine(std::move(config));
    }

    engine::Engine& eng() { return *engine_; }
    engine::SceneManager& scenes() { return engine_->scenes(); }
    void Frames(int n) { engine_->RunFrames(n); }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace quarb_test
