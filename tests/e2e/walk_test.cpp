// Walks the house by the debug road with scripted input: from the foyer north through the front
// door (unlocked with the development key U, used with E) into the hall, across to the main
// stair and up to the landing. Seed 2 keeps the layout whose main stair has no door.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "e2e/run_game.h"

namespace {

constexpr const char* kWalkScript =
    R"(# after the foyer cinematic, unlock every door; the walk uses the front door with E and the
# house cinematic carries the player into the hall
waitfor state Gameplay.FreeRoam 60s
key u
wait 5
walkto 1_Hall 30s
# to the main stair and up it to the landing, until the landing's north wall stops the player
walkto 2_Landing 30s
hold w 4s
wait 10
quit
)";

struct Report {
    float x = 0, y = 0, z = 0;
    int floor = -1;
    std::string room;
};

bool ParseReport(const std::string& log, Report& r) {
    std::smatch m;
    static const std::regex line(
        R"(Debug_PlayerRoam: player at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\), floor (-?[0-9]+), room (\S+))");
    if (!std::regex_search(log, m, line)) return false;
    r = {std::stof(m[1]), std::stof(m[2]), std::stof(m[3]), std::stoi(m[4]), m[5]};
    return true;
}

// The level's navigation mesh is built when it has loaded (the doors' frame blockers leave each
// room a few polygons of its own: some 65 for the house).
bool BuiltTheMesh(const std::string& log) {
    std::smatch m;
    static const std::regex line(R"(Debug_PlayerRoam: navigation mesh built, ([0-9]+) polygons)");
    return std::regex_search(log, m, line) && std::stoi(m[1]) > 40;
}

TEST(WalkTest, ThePlayerWalksFromTheFoyerThroughTheFrontDoorwayAndUpTheMainStair) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "walk.script";
    std::ofstream(script) << kWalkScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 1 --scene DebugHouse --frames 3500 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Debug_PlayerRoam: free roam in \"FarmHouse\""), std::string::npos) << run.log;
    EXPECT_TRUE(BuiltTheMesh(run.log)) << run.log;
    Report r;
    ASSERT_TRUE(ParseReport(run.log, r)) << run.log;
    // On the upstairs landing (2_Landing: x -2..2, z -2..12, surface 3.2), past the stair's top.
    EXPECT_EQ(r.floor, 2) << run.log;
    EXPECT_EQ(r.room, "2_Landing") << run.log;
    EXPECT_NE(run.log.find("Player is in 2_Landing"), std::string::npos) << run.log;
    EXPECT_NEAR(r.y, 3.2f, 0.15f);
    EXPECT_GT(r.x, -2.0f);
    EXPECT_LT(r.x, 2.0f);
    EXPECT_GT(r.z, 8.5f);
    EXPECT_LT(r.z, 12.0f);
}

TEST(WalkTest, WithoutInputThePlayerStaysAtTheStartInTheFoyer) {
    quarb_test::TempDir profile;
    auto run = quarb_test::RunGame("--headless --scene DebugHouse --frames 120", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_TRUE(BuiltTheMesh(run.log)) << run.log;
    Report r;
    ASSERT_TRUE(ParseReport(run.log, r)) << run.log;
    EXPECT_EQ(r.floor, 1);
    EXPECT_EQ(r.room, "1_Foyer");
    EXPECT_NEAR(r.x, 0.0f, 0.01f);
    EXPECT_NEAR(r.y, 0.0f, 0.1f);
    EXPECT_NEAR(r.z, -5.4f, 0.01f);
}

}  // namespace
