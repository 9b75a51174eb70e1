// A family member on the debug road, with scripted input: after the coat cabinet's vacuum and the
// front door, the player searches the living room's sideboard where seed 8 hides Pippet; it bursts
// out, screams and runs; he steps back up the hall until it cowers in the living room,
// comes back to about 3.2 m from it (nearer, it would run again) and vacuums it into the
// multitool, whose figure lights.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace {

const std::string kScript =
    std::string(quarb_test::kIntoTheHallScript) + R"script(# where the seed hid the member
expect Pippet IN
walkto {log} 30s
face {log}
key e
waitfor log ": RunningAway at" 10s
# away up the hall, over 7 m from it, until it cowers at (-7.08, 0.05, 0.77)
walkto 1_Hall 20s
walkto 0.5 0 8 20s
waitfor log ": Cowering at" 30s
# back to about 3.2 m from it, within the vacuum's reach, and hold the vacuum on it
walkto -7.1 0 4.0 20s
face Pippet
hold f 4s
waitfor log "Family members found: 1/7" 5s
wait 2s
quit
)script";

TEST(FamilyRunTest, AMemberSearchedOutRunsCowersAndIsVacuumedIntoTheMultitool) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "family.script";
    std::ofstream(script) << kScript;
    auto run = quarb_test::RunGame(
        "--headless --dev --seed 8 --scene DebugHouse --frames 9000 --script \"" + script.string() + "\"",
        profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
    const std::vector<std::string> inOrder = {
        "Actor_FamilyAI \"Pippet\": Screaming",
        "Actor_FamilyAI \"Pippet\": RunningAway",
        "Actor_FamilyAI \"Pippet\": Cowering",
        "Vacuumable_SlimeFam \"SuckUp\": vacuumed",
        "Actor_StoreFamily: Pippet stored, its figure lit; Family members found: 1/7",
        "Actor_FamilyAI \"Pippet\": SuckingUp",
    };
    const std::string missing = quarb_test::MissingInOrder(run.log, inOrder);
    ASSERT_TRUE(missing.empty()) << "missing, or out of order: " << missing << "\n" << run.log;
    EXPECT_EQ(run.log.find("Actor_Caught: the player is caught"), std::string::npos) << run.log;
}

}  // namespace
