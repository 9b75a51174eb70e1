// The monster on the debug road. First the player walks into the hall and waits; the monster
// climbs out of a vent, patrols, sees and charges him and catches him; he loses a life and wakes
// in the foyer, free again, and walks out through the front door. Then a wrong code's alarm brings it, and
// the player, hidden unseen before it comes, is not found.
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
waitfor log "Actor_Caught: the player is free" 240s
# woken in the foyer, he walks out through the front door again
walkto 1_Hall 30s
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
        "walkto \"1_Hall\": arrived",
    };
    auto at = InOrder(run.log, expected);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_LT(i, at.size()) << expected[i] << "\n" << run.log;
        EXPECT_NE(at[i], std::string::npos) << expected[i] << "\n" << run.log;
    }
}

// Seed 1 keeps layout_b: the hall's cellar stair door has a keypad (door 1), and the laundry's
// linen press HS07 lies out of sight of the hall. The alarm's noise sends the monster to where the
// player stands each frame, so he waits out the alarm 1.5 m in front of the press (far enough that
// the monster, standing there, is not within a close catch of the hidden player), and hides once it
// stops; the monster, coming from its vent 16 m away, reaches the spot after he is in.
std::string HideAfterTheAlarm(const std::string& wrong) {
    return std::string(quarb_test::kIntoTheHallScript) + R"(walkto Keypad_C12_A 30s
face Keypad_C12_A
key e
wait 30
)" + quarb_test::Typed(wrong) +
           R"(waitfor log "FailRoutine start" 5s
walkto -4.33 0 14.1 10s
waitfor log "FailRoutine end" 10s
face HS07
key e
waitfor log "the player hides in HS07" 10s
# it reaches where he stood, looks around and patrols on
waitfor log "Monster: LookingAround" 30s
waitfor log "Monster: PatrollingToPoint" 30s
wait 2s
quit
)";
}

TEST(MonsterRoadTest, AfterAWrongCodesAlarmThePlayerHiddenUnseenIsNotFound) {
    quarb_test::TempDir first;
    auto codesRun =
        quarb_test::RunGame("--headless --dev --seed 1 --scene DebugHouse --frames 10", first.path());
    ASSERT_EQ(codesRun.exitCode, 0) << codesRun.log;
    const auto codes = quarb_test::DoorCodes(codesRun.log);
    ASSERT_EQ(codes.size(), 5u) << codesRun.log;

    quarb_test::TempDir profile;
    const auto script = profile.path() / "hide_after_alarm.script";
    std::ofstream(script) << HideAfterTheAlarm(quarb_test::WrongCode(codes[1]));
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 1 --scene DebugHouse --frames 9000 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> inOrder = {
        "Level: layout \"layout_b\"",
        "FailRoutine start",
        "Monster: ExitingVent",
        "Monster: GoingToSound",
        "FailRoutine end",
        "Debug_MonsterRoad: the player hides in HS07",
        "Monster: LookingAround",
        "Monster: PatrollingToPoint",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
    EXPECT_EQ(run.log.find("Monster: SawPlayer"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("Actor_Caught: the player is caught"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("Debug_MonsterRoad: lives 3"), std::string::npos);
}

}  // namespace
