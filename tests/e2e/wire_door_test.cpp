// A wire box on the debug road: take the electro cutter from the road, open the front door with
// the development key, walk to the basement door's wire box (layout_a, door 0, kept by seed 2),
// open its cover and cut the wire under the crosshair (with this seed the right one): the box
// gives its verdict. (The development key unlocks every door, so the door's own opening is
// checked by the house's data test, not here.)
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr const char* kScript = R"(waitfor state Gameplay.FreeRoam 60s
walkto -1.6 0 -2.9 20s
face Pickup_ElectroCutter
key e
wait 30
key u
wait 5
walkto 1_Hall 60s
waitfor state Gameplay.FreeRoam 60s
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
    const std::vector<std::string> inOrder = {
        "Level: layout \"layout_a\" (0 of 2)",
        "Actor_MultiTool: picked up ElectroCutter into slot 0",
        "wire selected: 2 | correct wire: 2",
        "Success",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    EXPECT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
}

}  // namespace
