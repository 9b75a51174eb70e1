// The services' data agree with each other: every achievement and every mode's boards are known
// to the games service with the same steps, and no server key ships with the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "common/spine/application_config_data.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/platform/local_games_service.h"
#include "support/engine_fixture.h"
#include "systems/achievements/achievement_database.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/difficulty/difficulty_mode_data.h"

namespace {

// The databases and the configuration are read through their instances and the asset lookup, so
// the fixture asks for the assets to be loaded before each test.
class ServicesDataTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    // Loads the games service's catalog from the source tree, with the log captured around the
    // load so that even one logged line fails the calling test. That check is not fatal: the
    // catalog is still returned, and the lookups that follow show what it lacks.
    engine::LocalGamesService::Catalog Catalog() {
        engine::Log::StartCapture();
        auto c = engine::LocalGamesService::Catalog::Load(quarb_test::SourceData() / "project" /
                                                          "games_service.json");
        EXPECT_EQ(engine::Log::StopCapture().size(), 0u) << "the catalog loads without complaint";
        return c;
    }
};

TEST_F(ServicesDataTest, EveryAchievementIsKnownWithItsSteps) {
    auto catalog = Catalog();
    auto* db = AchievementDatabase::instance();
    ASSERT_NE(db, nullptr);
    // The names are spelled out here, so an achievement added to the database is checked only
    // after its name joins this list.
    for (const char* name : {"Sucked Up!", "On the Case", "What's Next", "Multitool Master", "Sugar Rush"}) {
        auto* a = db->GetAchievement(name);
        ASSERT_NE(a, nullptr) << name;
        auto* info = catalog.FindAchievement(a->googleId);
        ASSERT_NE(info, nullptr) << a->googleId;
        // A requirement below one still counts as a single step: 0 gives 1, while 5 stays 5.
        EXPECT_EQ(info->steps, std::max(1, a->requirement)) << name;
        EXPECT_EQ(info->title, name);
    }
}

TEST_F(ServicesDataTest, EveryModeHasAScoreAndASpeedBoard) {
    auto catalog = Catalog();
    // The modes come from the loaded assets, so a new mode is checked without a change here and
    // needs both of its boards in the catalog.
    for (auto* mode : eng().assets().FindAll<DifficultyModeData>()) {
        auto* score = catalog.FindBoard(mode->googleLeaderboardIds.score);
        auto* speed = catalog.FindBoard(mode->googleLeaderboardIds.speed);
        ASSERT_NE(score, nullptr) << mode->id;
        ASSERT_NE(speed, nullptr) << mode->id;
        EXPECT_TRUE(score->higherIsBetter) << mode->id;
        // On a speed board the lower value wins, the reverse of the score board.
        EXPECT_FALSE(speed->higherIsBetter) << mode->id;
    }
}

TEST_F(ServicesDataTest, NoKeyShipsAndTheVersionIsTheBuilds) {
    auto* config = ApplicationConfigData::instance();
    ASSERT_NE(config, nullptr);
    ASSERT_NE(config->serverConfig.get(), nullptr);
    EXPECT_EQ(config->serverConfig->secretKey, "");
    EXPECT_NE(config->serverConfig->redeemUrl.find("{0}"), std::string::npos);
    EXPECT_EQ(config->versionNumber, engine::Application::version());
}

}  // namespace
