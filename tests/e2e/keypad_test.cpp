// A keypad door on the debug road, with scripted input: a first run reads the door codes from the
// log; a second takes the coat cabinet's vacuum, clears the front door's slimes, walks up the hall
// to the cellar stair door (layout_b, door 1, kept by seed 1), types the right code at its keypad
// and walks through down to the cellar, then types a wrong one at the corridor door (the same
// code, group 1): the alarm's fail routine runs and wakes the monster.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr const char* kArgs = "--headless --dev --seed 1 --scene DebugHouse";

std::string Script(const std::string& wrong, const std::string& right) {
    return std::string(quarb_test::kIntoTheHallScript) + R"(# up the hall to the cellar stair door's keypad
walkto Keypad_C12_A 30s
face Keypad_C12_A
key e
wait 30
)" + quarb_test::Typed(right) +
           R"(wait 120
# through the open door and down the stair to the corridor door, which takes the same code
walkto 0_Cellar 60s
walkto Keypad_C15_A 30s
face Keypad_C15_A
key e
wait 30
)" + quarb_test::Typed(wrong) +
           R"(waitfor log "FailRoutine end" 10s
# the alarm brings the monster: a catch plays the lives screen before the player wakes
wait 900
quit
)";
}

TEST(KeypadRunTest, AWrongCodeSoundsTheAlarmAndTheRightOneOpensTheDoor) {
    quarb_test::TempDir first;
    auto codesRun = quarb_test::RunGame(std::string(kArgs) + " --frames 10", first.path());
    ASSERT_EQ(codesRun.exitCode, 0) << codesRun.log;
    const auto codes = quarb_test::DoorCodes(codesRun.log);
    ASSERT_EQ(codes.size(), 5u) << codesRun.log;
    const std::string right = codes[1];
    const std::string wrong = quarb_test::WrongCode(right);

    quarb_test::TempDir profile;
    const auto script = profile.path() / "keypad.script";
    std::ofstream(script) << Script(wrong, right);
    auto run = quarb_test::RunGame(std::string(kArgs) + " --frames 9000 --script \"" + script.string() + "\"",
                                   profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> inOrder = {
        "Level: layout \"layout_b\" (1 of 2)",
        "StartCinematic Monster",
        "INVOKEKEYPADEVENT: 1",
        "walkto \"0_Cellar\": arrived",
        "KEypadFAil: doori: 1, gi: 1",
        "FailRoutine start",
        "Monster: ExitingVent",
        "FailRoutine end",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
    EXPECT_EQ(run.log.find("KEypadFAil"), run.log.find("KEypadFAil: doori: 1, gi: 1"))
        << "the right code fails nothing";
    if (run.log.find("Actor_Caught: the player is caught") != std::string::npos) {
        EXPECT_NE(run.log.find("Actor_Caught: the player wakes"), std::string::npos) << run.log;
    }
}

}  // namespace
