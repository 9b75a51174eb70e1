// The script commands that steer the player, on the debug road into the house (seed 1 keeps
// layout_b): arrival through a door it opens, and the failures that name the line, the room and
// the reason and end the game with status 1.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/run_game.h"

namespace {

quarb_test::GameRun Play(const quarb_test::TempDir& profile, const std::string& script) {
    const auto file = profile.path() / "steer.script";
    std::ofstream(file) << "waitfor state Gameplay.FreeRoam 60s\n" << script;
    return quarb_test::RunGame(
        "--headless --dev --seed 1 --scene DebugHouse --frames 6000 --script \"" + file.string() + "\"",
        profile.path());
}

TEST(ScriptSteeringTest, WalktoOpensTheDoorsOnTheWayAndArrives) {
    quarb_test::TempDir profile;
    // U unlocks the slime-sealed front door; walking through it uses it with E, and the house
    // cinematic carries the player into the hall, where the walk goes on.
    auto run = Play(profile, "key u\nwait 5\nwalkto 2_Landing 40s\nface 1_Hall\nwalkto -2.3 0.0 1.9\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::MissingInOrder(run.log,
                                         {"walkto \"2_Landing\": arrived after", "the player is in 2_Landing",
                                          "walkto (-2.30, 0.00, 1.90): arrived after"}),
              "")
        << run.log;
}

// Back in the foyer's far corner (as a player woken there after a catch), a walk to the living
// room: the front door stands open but locked, so the mesh's way ends in the foyer's corner
// nearest the goal, away from the door; the walk goes to the door and through it.
TEST(ScriptSteeringTest, AWalkOutOfTheFoyerGoesThroughTheFrontDoorLockedOpen) {
    quarb_test::TempDir profile;
    auto run =
        Play(profile, std::string(quarb_test::kFoyerScript) +
                          "walkto 1_Foyer 30s\nwalkto 2.0 0.0 -5.0 20s\nwalkto -9.0 0.0 1.0 60s\nquit\n");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::MissingInOrder(
                  run.log, {"walkto \"1_Foyer\": arrived after", "walkto (-9.00, 0.00, 1.00): arrived after",
                            "the player is in 1_LivingRoom"}),
              "")
        << run.log;
}

TEST(ScriptSteeringTest, AWayThatCannotBeWalkedFailsTheScriptWithTheLineRoomAndReason) {
    struct Case {
        const char* script;
        const char* message;
    };
    for (auto c :
         {Case{"walkto 1_Hall 20s\nlog never\n",
               "steer.script:2 failed: walkto \"1_Hall\": blocked: the door \"FrontDoor_C01\" is locked; the "
               "player is "
               "in 1_Foyer"},
          Case{"walkto NoSuchThing\n",
               "steer.script:2 failed: walkto \"NoSuchThing\": no room or object of "
               "that name; the player is in 1_Foyer"},
          Case{"waitfor state Menu.GameOver 2s\n",
               "steer.script:2 failed: the game did not reach the state \"Menu.GameOver\" within 2 s"},
          Case{"expect the monster waved\n",
               "steer.script:2 failed: the log has not said \"the monster waved\""}}) {
        SCOPED_TRACE(c.script);
        quarb_test::TempDir profile;
        auto run = Play(profile, c.script);
        EXPECT_EQ(run.exitCode, 1) << run.log;
        EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("script: never"), std::string::npos);
        EXPECT_NE(run.log.find("the input script failed; seed 1"), std::string::npos) << run.log;
    }
}

}  // namespace
