// Hiding on the debug road, with scripted keys: after the foyer cinematic the player searches the
// coat cabinet and takes the slime vacuum, searches the side-table drawer, opens the front door
// (the development key unlocks it), walks up the hall after the house cinematic, hides in the
// coat closet HS01 and leaves by the context button, coming out at its exit point.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "e2e/run_game.h"

namespace {

constexpr const char* kHideScript = R"(# after the foyer cinematic: face the coat cabinet and search it
wait 900
look -40.4 0 10
wait 5
hold w 0.3s
wait 5
look 12.4 0 10
wait 5
key e
wait 80
# take the slime vacuum where it landed
look 0 -28.5 10
wait 10
key e
wait 30
# search the side-table drawer by the front door
look 0 28.5 10
look 36 0 10
hold w 0.23s
wait 5
look -9.4 -21 10
wait 5
key e
wait 80
look 9.4 21 10
wait 5
log "searched"
# to the front door, unlock it (development key) and open it
hold d 0.26s
wait 5
key u
wait 5
hold w 0.2s
wait 5
key e
wait 720
log "after the house cinematic"
hold a 0.13s
wait 5
# up the hall to the coat closet by the laundry door
hold w 2.4s
wait 10
log "in the hall"
# face the coat closet HS01 and hide in it
look -36 0 10
wait 5
key e
wait 400
log "hidden"
tap ContextButton
wait 400
quit
)";

TEST(HideRunTest, ThePlayerTakesTheVacuumHidesInTheCoatClosetAndComesOutAtItsExit) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "hide.script";
    std::ofstream(script) << kHideScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 1 --scene DebugHouse --frames 5000 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The run's set-up: the kept layout, the modules in their furniture, the coins.
    EXPECT_NE(run.log.find("Level: layout \"layout_"), std::string::npos) << run.log;
    EXPECT_TRUE(std::regex_search(run.log, std::regex(R"(SlimeLight IN \w+)"))) << run.log;
    EXPECT_TRUE(std::regex_search(run.log, std::regex(R"(Coins placed in [0-9]+ out of 126 searchables)")))
        << run.log;
    EXPECT_NE(run.log.find("script: hidden"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("multitool [SlimeVac"), std::string::npos)
        << "the coat cabinet's vacuum was taken\n"
        << run.log;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        run.log, m, std::regex(R"(Debug_PlayerRoam: player at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))")))
        << run.log;
    // HS01's exit point, 0.75 m in front of the closet.
    EXPECT_NEAR(std::stof(m[1]), -0.33f, 0.05f) << run.log;
    EXPECT_NEAR(std::stof(m[3]), 10.92f, 0.05f) << run.log;
}

}  // namespace
