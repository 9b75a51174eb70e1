#pragma once
// A game process with the online services on their local stand-ins: the profile fixture's
// records and start-up hooks, a games-service store in the test's directory, adverts that start
// at once, and analytics written to the test's directory.
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/json.h"
#include "engine/platform/analytics.h"
#include "engine/platform/games_service_store.h"
#include "engine/platform/local_games_service.h"
#include "engine/platform/services_config.h"
#include "systems/profile_fixture.h"

namespace quarb_test {

class ServicesTest : public ProfileTest {
  protected:
    // The settings of the next StartGame.
    engine::ServicesConfig config;

    void SetUp() override {
        ProfileTest::SetUp();
        config.gamesServiceDirectory = (dir_.path() / "games-service").string();
        config.advertStartDelaySeconds = 0.0f;
    }

    // The start-up hooks of a run, then the frame that answers the sign-in.
    void StartGame() {
        engine::ServicesConfig::Set(config);
        engine::Analytics::SetFile(dir_.path() / "analytics.jsonl");
        StartUp();
        eng().RunFrames(2);
    }
    // Everything queued on the games service's worker is done and answered.
    void Settle() {
        if (auto* s = engine::LocalGamesService::Find()) s->Flush();
        eng().RunFrames(1);
        if (auto* s = engine::LocalGamesService::Find()) s->Flush();
    }
    std::unique_ptr<engine::GamesServiceStore> Account() {
        auto s = engine::GamesServiceStore::Open(dir_.path() / "games-service" / "games_service.db");
        EXPECT_TRUE(s.ok()) << s.error();
        return s ? std::move(*s) : nullptr;
    }
    std::vector<engine::Json> AnalyticsLines(const std::string& name = {}) {
        std::vector<engine::Json> out;
        std::ifstream in(dir_.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto j = engine::Json::parse(line);
            if (name.empty() || j["name"] == name) out.push_back(j);
        }
        return out;
    }
};

}  // namespace quarb_test
