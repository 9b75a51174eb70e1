// The player's kit in the running game: steps on the foyer's tiles, two cupcakes thrown with C,
// the map opened with M on the ground floor; and the presents chapter hiding its presents.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "e2e/run_game.h"
#include "engine/storage/player_prefs.h"

namespace {

// Both tests write a profile.db into a temporary directory, run the game on it headless and judge
// the run by its log; the kit test also reads the inventory left in the database. SaveRecords and
// Inventory each close PlayerPrefs before they return, so the test holds no connection to the file
// while the game runs. This script drives the kit test alone and its quit ends that run, which
// passes no frame count; the presents test stops after 60 frames.
constexpr const char* kKitScript = R"(# past the entry cinematic, about the foyer, two cupcakes, then the map
wait 800
hold w 0.7s
wait 5
key c
wait 10
key c
wait 10
key c
wait 10
key m
wait 20
quit
)";

void SaveRecords(const std::filesystem::path& profile, const std::string& chapter) {
    ASSERT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    engine::PlayerPrefs::SetString("inventory",
                                   R"({"itemValues":[{"id":"Cupcakes","value":2},{"id":"Map","value":1}]})");
    engine::PlayerPrefs::SetString("saveinfo", R"({"timePlayed":0,"secrets":[],"currentChapter":")" +
                                                   chapter + R"(","chaptersAvailable":2,"age":30})");
    ASSERT_TRUE(engine::PlayerPrefs::Save().ok());
    engine::PlayerPrefs::Close();
}

std::string Inventory(const std::filesystem::path& profile) {
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function returning a
    // string can't do.
    EXPECT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    std::string s = engine::PlayerPrefs::GetString("inventory");
    engine::PlayerPrefs::Close();
    return s;
}

int Count(const std::string& log, const std::string& line) {
    int n = 0;
    // The search resumes one character past the last match, not past its end, so overlapping
    // matches would count too.
    for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++n;
    return n;
}

TEST(PlayerKitTest, StepsOnTileTwoCupcakesAndTheMapOnTheGroundFloor) {
    quarb_test::TempDir profile;
    SaveRecords(profile.path(), "gamemode_farmhouse");
    const auto script = profile.path() / "kit.script";
    std::ofstream(script) << kKitScript;
    auto run = quarb_test::RunGame(
        "--headless --scene DebugHouse --seed 1 --log-level debug --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
    EXPECT_GE(Count(run.log, "Actor_PlayerSound: footstep event:/SFX/Player/Footsteps/Tile"), 1) << run.log;
    // The third press finds none left.
    EXPECT_EQ(Count(run.log, "Actor_Cupcake: cupcake thrown"), 2) << run.log;
    EXPECT_NE(run.log.find("Actor_Map: map open on floor 1 \"Ground Floor\""), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("the plan is empty"), std::string::npos) << "a floor without its plan";
    // Read once the game has exited. Two throws take the saved count from 2 to 0, and the spent
    // item stays in the list with value 0.
    EXPECT_NE(Inventory(profile.path()).find(R"({"id":"Cupcakes","value":0})"), std::string::npos);
}

TEST(PlayerKitTest, ThePresentsChapterPlacesSevenPresentsInSevenGroups) {
    quarb_test::TempDir profile;
    SaveRecords(profile.path(), "gamemode_presents");
    auto run = quarb_test::RunGame("--headless --scene DebugHouse --seed 1 --frames 60", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("PresentsMode: 7 presents placed in 7 groups"), std::string::npos) << run.log;
}

}  // namespace
