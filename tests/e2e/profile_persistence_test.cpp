// The player's records survive from one run of the game to the next.
#include <gtest/gtest.h>

#include <string>

#include "e2e/run_game.h"
#include "engine/core/json.h"
#include "engine/storage/player_prefs.h"

namespace {

// Holds copies of the stored values, so the first run's records can still be compared after the
// store is closed and the second run has used the same profile.
struct Records {
    std::string saveinfo, settings, inventory, customizations;
    bool coins = false;
};

// Opens the profile's database in the test process, so it belongs after RunGame has returned. A
// failed open is recorded as a failure, but the reads still go on.
Records Read(const std::filesystem::path& profile) {
    Records r;
    EXPECT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    r.saveinfo = engine::PlayerPrefs::GetString("saveinfo");
    r.settings = engine::PlayerPrefs::GetString("settings");
    r.inventory = engine::PlayerPrefs::GetString("inventory");
    r.customizations = engine::PlayerPrefs::GetString("customizations");
    r.coins = engine::PlayerPrefs::HasKey("coins");
    engine::PlayerPrefs::Close();
    return r;
}

// Parses with exceptions off, so malformed text gives a value that is not an object. That case and
// a missing "timePlayed" both return -1, which can match neither expected total.
long long TimePlayed(const std::string& saveinfo) {
    auto j = engine::Json::parse(saveinfo, nullptr, false);
    return j.is_object() ? j.value("timePlayed", -1LL) : -1;
}

TEST(ProfilePersistenceTest, TwoRunsShareOneProfile) {
    quarb_test::TempDir profile;
    auto first = quarb_test::RunGame("--headless --frames 200", profile.path());
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("NATIVE resolution  "), std::string::npos) << first.log;
    Records a = Read(profile.path());
    EXPECT_EQ(TimePlayed(a.saveinfo), 3) << "200 frames are 3.3 s of game time";
    EXPECT_NE(a.settings.find(R"("currentDifficulty":"normal")"), std::string::npos) << a.settings;
    EXPECT_NE(a.inventory.find(R"({"id":"Cupcakes","value":0})"), std::string::npos) << a.inventory;
    // HasKey tells an absent record from a stored zero, which reading the value alone might not.
    EXPECT_FALSE(a.coins) << "no change, no wallet record";

    auto second = quarb_test::RunGame("--headless --frames 200 --scene MainMenu", profile.path());
    ASSERT_EQ(second.exitCode, 0) << second.log;
    Records b = Read(profile.path());
    // A count begun afresh would read 3 again. Two runs of 200 frames make about 6.7 s, stored as
    // 6.
    EXPECT_EQ(TimePlayed(b.saveinfo), 6) << "the play time goes on from the stored total";
    EXPECT_EQ(b.settings, a.settings);
    EXPECT_EQ(b.customizations,
              R"({"itemValues":[{"type":0,"id":"multitool_default"},{"type":1,"id":"quarb_default"}]})");
    EXPECT_NE(b.inventory.find(R"({"id":"quarb_default","value":1})"), std::string::npos) << b.inventory;
    EXPECT_EQ(quarb_test::UnexpectedErrors(second.log), "") << second.log;
}

}  // namespace
