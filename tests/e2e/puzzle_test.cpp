// The puzzle test scene with scripted input: the atomic pick opens the vestibule door through
// its grid (tapped point by point), the lever collects the family and the lab lock ends the run
// in victory; a second run touches a gate, sounds the alarm and solves the grid after the wait.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr const char* kArgs = "--headless --dev --scene PuzzleTest";

// Take the pick, step up to the door's near lock and pick it; the grid opens with its gates shown.
constexpr const char* kPick = R"(waitfor state Gameplay.FreeRoam 30s
face Pickup_AtomicPick 3s
key e
wait 30
walkto 10 -3.2 8.7 5s
face AtomicLock_Test_A 3s
key f
waitfor GridPoint_0_1 10s
wait 150
)";

// The one puzzle's gate-free row from the start at (0, 1) to the end at (3, 1).
constexpr const char* kSolve = R"(tap GridPoint_0_1
wait 3
tap GridPoint_1_1
wait 3
tap GridPoint_2_1
wait 3
tap GridPoint_3_1
wait 150
)";

std::string RunScript(const std::string& name, const std::string& script, int frames,
                      quarb_test::TempDir& profile) {
    const auto path = profile.path() / (name + ".script");
    std::ofstream(path) << script;
    auto run = quarb_test::RunGame(
        std::string(kArgs) + " --frames " + std::to_string(frames) + " --script \"" + path.string() + "\"",
        profile.path());
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "") << run.log;
    return run.log;
}

TEST(PuzzleRunTest, ThePickOpensTheDoorAndTheLabLockWinsTheRunWithTheWholeFamily) {
    quarb_test::TempDir profile;
    const std::string script = std::string(kPick) + kSolve + R"(# through the open door to the lever
walkto 10 -3.2 8.6 4s
face Door_Test 3s
hold w 1.5s
wait 10
walkto 9.2 -3.2 14 6s
face FamilyLever 3s
key e
wait 30
# the lab lock: walk-in, plug-in, seven lamps, the dialog
walkto 10.5 -3.2 12 6s
face LabLockPanel 3s
key e
waitfor ConfirmButton 30s
wait 10
tap ConfirmButton
wait 1100
quit
)";
    const std::string log = RunScript("puzzle", script, 6000, profile);
    const std::vector<std::string> inOrder = {
        "Debug_PuzzleTest: player at the start of \"PuzzleTest\"",
        "Actor_MultiTool: picked up AtomicPick into slot 0",
        "AtomicLock_Test_A",
        "ModuleObject_AtomicLock \"AtomicLock_Test_A\": lock 0 unlocked; the door opens",
        "Interactable_LabLock \"LabLockPanel\": 7 of",
        "unlocked",
        "Cinematic 4 START",
        "WON/GAMEOVER",
    };
    const std::string missing = quarb_test::MissingInOrder(log, inOrder);
    EXPECT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << log;
    EXPECT_EQ(log.find("ATOMIC LOCK FAILED"), std::string::npos);
}

TEST(PuzzleRunTest, AGateSoundsTheAlarmAndThePickIsRefusedUntilTheFailWaitHasPassed) {
    quarb_test::TempDir profile;
    const std::string script = std::string(kPick) + R"(# next to the gate at (1, 2)
tap GridPoint_0_1
wait 3
tap GridPoint_1_1
wait 3
tap GridPoint_1_2
# 2 s into the 5 s wait the pick is refused
wait 200
face AtomicLock_Test_A 2s
key f
wait 20
log retry
wait 200
key f
waitfor GridPoint_0_1 10s
wait 150
)" + kSolve + "quit\n";
    const std::string log = RunScript("gate", script, 3000, profile);
    const std::vector<std::string> inOrder = {
        "AtomicLock_Test_A",
        "ATOMIC LOCK FAILED",
        "retry",
        "AtomicLock_Test_A",
        "ModuleObject_AtomicLock \"AtomicLock_Test_A\": lock 0 unlocked; the door opens",
    };
    const std::string missing = quarb_test::MissingInOrder(log, inOrder);
    EXPECT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << log;
    const auto failed = log.find("ATOMIC LOCK FAILED"), retry = log.find("retry", failed);
    ASSERT_NE(retry, std::string::npos);
    EXPECT_EQ(log.substr(failed, retry - failed).find("] AtomicLock_Test_A"), std::string::npos)
        << "picked during the fail wait:\n"
        << log;
}

}  // namespace
