// The multitool in the furnished house, with scripted input: take the slime vacuum from the coat
// cabinet and clear the front door's slimes, search the dining room's dresser for the slime light
// and cycle, search the kitchen's fridge for the hammer (swapping the light out), drop it and
// vacuum the kitchen's puddle. Seed 3 keeps layout_a and hides the light and the hammer there.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

const std::string kScript = std::string(quarb_test::kIntoTheHallScript) + R"(# where the seed hid the modules
expect SlimeLight IN DresserDrawer_1
expect ExHammer IN Fridge_0
# the dining room's dresser
walkto DresserDrawer_1 30s
face DresserDrawer_1
key e
wait 1s
face Pickup_SlimeLight
key e
waitfor log "picked up SlimeLight" 5s
wait 30
# back to the vacuum and on to the light again
key q
wait 30
key q
wait 30
# both slots full: the kitchen's hammer swaps the light out
walkto Fridge_0 30s
face Fridge_0
key e
wait 1s
face Pickup_ExHammer
key e
waitfor log "picked up ExHammer" 5s
wait 30
key x
wait 30
key q
wait 30
walkto 1_Kitchen_Puddle 20s
face 1_Kitchen_Puddle
hold f 2s
wait 30
quit
)";

TEST(MultiToolRunTest, ModulesFromTheFurnitureArePickedUpSwappedDroppedAndAPuddleVacuumed) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "multitool.script";
    std::ofstream(script) << kScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 3 --scene DebugHouse --frames 9000 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> inOrder = {
        "Actor_MultiTool: picked up SlimeVac into slot 0",
        "a noise of radius 15 every frame",
        "DoorLock_Vacuumables \"C01_SlimeLock\": every slime is gone; the door unlocks",
        "Actor_MultiTool: picked up SlimeLight into slot 1",
        "Actor_MultiTool: cycled to slot 0: SlimeLight -> SlimeVac",
        "Actor_MultiTool: cycled to slot 1: SlimeVac -> SlimeLight",
        "Actor_MultiTool: dropped SlimeLight from slot 1",
        "Actor_MultiTool: picked up ExHammer into slot 1 (3 kinds collected)",
        "Actor_MultiTool: dropped ExHammer from slot 1",
        "Actor_MultiTool: cycled to slot 0: Empty -> SlimeVac",
        "Vacuumable_Slime \"1_Kitchen_Puddle\": vacuumed",
        "Debug_PlayerRoam: multitool [SlimeVac, empty, locked], selected 0",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
}

}  // namespace
