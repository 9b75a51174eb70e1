// The monster on the debug road: the player walks into the hall and waits; the monster climbs
// out of a vent, patrols, sees and charges him and catches him; he loses a life and wakes in
// the foyer, free again.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr const char* kWaitInTheHall = R"(# the foyer cinematic, then back to the start, facing north
wait 760
look 8 0 10
wait 5
hold s 0.38s
wait 30
# open the front door, ride the house cinematic into the hall, then wait for the monster
key u
wait 5
hold w 0.6s
wait 5
key e
wait 720
hold w 0.3s
wait 240s
quit
)";

// The positions of `names` in the log, in order; npos for one missing after the one before.
std::vector<size_t> InOrder(const std::string& log, const std::vector<std::string>& names) {
    std::vector<size_t> at;
    size_t from = 0;
    for (const auto& n : names) {
        size_t p = log.find(n, from);
        at.push_back(p);
        if (p == std::string::npos) break;
        from = p + n.size();
    }
    return at;
}

TEST(MonsterRoadTest, TheMonsterComesOutPatrolsChargesAndCatchesThePlayerWhoWakesALifeFewer) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "monster.script";
    std::ofstream(script) << kWaitInTheHall;
    auto run = quarb_test::RunGame(
        "--headless --dev --scene DebugHouse --seed 3 --frames 17500 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
    const std::vector<std::string> expected = {
        "Debug_MonsterRoad: lives 3",
        "Debug_MonsterRoad: the player has left 1_Foyer for 1_Hall",
        "Monster: ExitingVent",
        "Monster: LookingAround",
        "Monster: PatrollingToPoint",
        "Monster: SawPlayer",
        "Monster: Charging",
        "Actor_Caught: the player is caught",
        "Monster: EatingPlayer",
        "Debug_MonsterRoad: caught, lives 2",
        "Monster: Hidden",
        "Actor_Caught: a life lost, 2 left",
        "Actor_Caught: the player wakes",
        "Actor_Caught: the player is free",
    };
    auto at = InOrder(run.log, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LT(i, at.size()) << expected[i] << "\n" << run.log;
        EXPECT_NE(at[i], std::string::npos) << expected[i] << "\n" << run.log;
    }
    // Woken in the foyer.
    EXPECT_NE(run.log.find("room 1_Foyer"), std::string::npos) << run.log;
}

}  // namespace
