// A wire box on the debug road: into the hall as a player comes, then the development key opens
// every door; take the electro cutter from the furniture where the seed hid it, walk to the
// basement door's wire box (layout_a, door 0, kept by seed 2), open its cover and cut the wire
// under the crosshair: the box gives its verdict, success for the right wire, else the alarm. (The
// development key unlocks every door, so the door's own opening is checked by the house's data test, not
// here.)
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

const std::string kScript = std::string(quarb_test::kIntoTheHallScript) + R"(key u
wait 5
# where the seed hid the cutter
expect ElectroCutter IN
walkto {log} 60s
face {log}
key e
wait 1s
face Pickup_ElectroCutter
key e
waitfor log "picked up ElectroCutter" 5s
wait 30
# the box is approached from the hall's foyer end, facing its cover
walkto 0.5 0 1.2 60s
walkto WireBox_W0_C12 60s
face WireBox_W0_C12
wait 10
key e
wait 40
key f
wait 150
quit
)";

TEST(WireDoorRunTest, TheCutterCutsTheWireUnderTheCrosshairAndTheBoxJudgesIt) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "wire.script";
    std::ofstream(script) << kScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 2 --scene DebugHouse --log-level debug --frames 9000 "
        "--script \"" +
            script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto cut = run.log.find("wire selected: ");
    ASSERT_NE(cut, std::string::npos) << run.log;
    int selected = -1, correct = -2;
    std::sscanf(run.log.c_str() + cut, "wire selected: %d | correct wire: %d", &selected, &correct);
    const std::vector<std::string> inOrder = {
        "Level: layout \"layout_a\" (0 of 2)",
        "Actor_MultiTool: picked up ElectroCutter into slot 1",
        "wire selected: ",
        selected == correct ? "Success" : "fail",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    EXPECT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
}

}  // namespace
