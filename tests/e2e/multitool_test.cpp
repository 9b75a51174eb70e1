// The multitool on the debug road, with scripted keys: take the slime vacuum and the slime light,
// cycle, take the hammer (swapping the light out), drop it, vacuum a puddle, then the front
// door's three slimes until the door unlocks.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

constexpr const char* kScript = R"(# the foyer cinematic, then back to the start, facing north
wait 760
look 8 0 10
wait 5
hold s 0.38s
wait 30
# the pickups stand in a row in front of the start, nearest first
key e
wait 25
key e
wait 25
# back to the vacuum and on to the light again
key q
wait 25
key q
wait 25
# both slots full: the hammer swaps the light out
key e
wait 25
key x
wait 25
key q
wait 25
# the puddle on the floor ahead
look 0 -22.5 10
hold f 2s
wait 30
look 0 22.5 10
# up to the front door and its slimes, past the vacuum's noise threshold
hold w 0.3s
wait 20
hold f 3s
wait 30
quit
)";

TEST(MultiToolRunTest, ModulesArePickedUpSwappedDroppedAndTheFrontDoorsSlimesVacuumed) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "multitool.script";
    std::ofstream(script) << kScript;
    auto run = quarb_test::RunGame(
        "--headless --scene DebugHouse --frames 2300 --script \"" + script.string() + "\"", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> inOrder = {
        "Actor_MultiTool: picked up SlimeVac into slot 0",
        "Actor_MultiTool: picked up SlimeLight into slot 1",
        "Actor_MultiTool: cycled to slot 0: SlimeLight -> SlimeVac",
        "Actor_MultiTool: cycled to slot 1: SlimeVac -> SlimeLight",
        "Actor_MultiTool: dropped SlimeLight from slot 1",
        "Actor_MultiTool: picked up ExHammer into slot 1 (3 kinds collected)",
        "Actor_MultiTool: dropped ExHammer from slot 1",
        "Actor_MultiTool: cycled to slot 0: Empty -> SlimeVac",
        "Vacuumable_Slime \"Puddle\": vacuumed",
        "a noise of radius 15 every frame",
        "DoorLock_Vacuumables \"C01_SlimeLock\": every slime is gone; the door unlocks",
        "Debug_PlayerRoam: multitool [SlimeVac, empty, locked], selected 0",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
}

}  // namespace
