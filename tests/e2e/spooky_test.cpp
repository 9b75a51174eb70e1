// Walks into the hall by the debug road (through both entry cinematics) and back and forth across
// the scare volume at the foot of the main stair: every entry draws against the event's chance,
// and a draw within it fires the falling portrait (with seed 1 on the third entry).
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "e2e/run_game.h"

namespace {

constexpr const char* kScript = R"(# the entry cinematic holds the player for 12 s
wait 780
# unlock the front door, step up to it and open it: the house cinematic ends in the hall
key u
wait 5
hold d 0.25s
wait 5
hold w 0.5s
wait 5
key e
wait 900
# north over the volume at the stair foot, then back and forth across it
hold w 0.8s
wait 10
hold s 0.5s
wait 10
hold w 0.5s
wait 10
hold s 0.5s
wait 10
hold w 0.5s
wait 10
hold s 0.5s
wait 10
hold w 0.5s
wait 10
quit
)";

TEST(SpookyRoadTest, WalkingIntoAScareVolumeDrawsAndADrawWithinTheChanceFiresIt) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "spooky.script";
    std::ofstream(script) << kScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 1 --scene DebugHouse --frames 4000 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    static const std::regex drawLine(R"(SpookyEvent: SE04_FallingPortrait drew ([0-9.]+) against ([0-9.]+))");
    int draws = 0;
    bool shouldFire = false;
    for (std::sregex_iterator it(run.log.begin(), run.log.end(), drawLine), end; it != end; ++it) {
        ++draws;
        shouldFire = shouldFire || std::stof((*it)[1]) <= std::stof((*it)[2]);
    }
    ASSERT_GE(draws, 1) << run.log;
    const bool fired = run.log.find("SpookyEvent: SE04_FallingPortrait activated") != std::string::npos;
    EXPECT_EQ(fired, shouldFire) << run.log;
    // The seed's draws fire it within these entries; a change in what draws before may move that.
    EXPECT_TRUE(fired) << run.log;
    // Once fired it draws no more.
    if (fired) {
        EXPECT_GT(run.log.find("SE04_FallingPortrait activated"), run.log.rfind("SE04_FallingPortrait drew"));
    }
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "") << run.log;
}

}  // namespace
