// A keypad door on the debug road, with scripted input: a first run reads the door codes from the
// log; a second takes the coat cabinet's vacuum, clears the front door's slimes, walks up the hall
// to the cellar stair door (layout_b, door 1, kept by seed 1), types a wrong code at its keypad
// (the alarm's fail routine runs), then the right one, and walks through down to the cellar.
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
)" + quarb_test::Typed(wrong) +
           R"(# the verdict, then the fail wait
wait 330
key e
wait 30
)" + quarb_test::Typed(right) +
           R"(wait 120
# through the open door and down the stair; the alarm brings the monster, and a catch on the way
# plays the lives screen before the player wakes in the foyer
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
        "KEypadFAil: doori: 1, gi: 0",
        "FailRoutine start",
        "FailRoutine end",
        "INVOKEKEYPADEVENT: 1",
        "Debug_PlayerRoam: player at",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
    EXPECT_EQ(run.log.find("KEypadFAil", run.log.find("FailRoutine end")), std::string::npos)
        << "the right code fails nothing";
    // The alarm wakes the monster, which may catch the player before he is through: then he wakes
    // in the foyer.
    if (run.log.find("Actor_Caught: the player is caught", run.log.find("FailRoutine start")) !=
        std::string::npos)
        EXPECT_NE(run.log.find("Actor_Caught: the player wakes"), std::string::npos) << run.log;
    else
        EXPECT_NE(run.log.find("floor 0, room 0_Cellar"), std::string::npos)
            << "through the door: " << run.log;
}

}  // namespace
