// The phone's controls on the debug road (headless, --platform Android, scripted fingers): the
// thumbstick walks, the look pad turns, a tap searches the tutorial's coat cabinet and the pause
// button opens the menu host. A second run is caught three times (the development key K): the
// hearts go 3 -> 2 and 2 -> 1, the game over shows the stats (no advert is ready) and Restart
// loads the game again.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "e2e/run_game.h"

namespace {

// The headless screen is 1280x720 and the HUD is laid out for 1920x1080 (scale 2/3): the stick
// sits at (53..307, 53..307), the look pad is the right half, the pause button is centred at
// (1200, 660). From the start pose (yaw 340) a 191 px swipe to the left turns about 70 degrees,
// which brings the coat cabinet to the left of the view's centre.
constexpr const char* kControlsScript = R"(waitfor state Gameplay.FreeRoam 60s
waitfor log "UI_Tutorial: the move step begins"
touch 1 180 180
drag 1 100 180 5
wait 10
lift 1
waitfor log "UI_Tutorial: the aim step begins" 2s
wait 10
touch 2 900 400
wait 3
drag 2 679 400 10
wait 2
lift 2
waitfor log "UI_Tutorial: the search step begins" 2s
wait 10
touch 3 600 300
wait 3
lift 3
waitfor log "UI_Tutorial: the search step is complete" 2s
wait 30
touch 4 1200 660
wait 3
lift 4
waitfor log MenuGlobal 5s
wait 10
quit
)";

constexpr const char* kCaughtScript = R"(waitfor state Gameplay.FreeRoam 60s
key k
waitfor log "UI_LivesScreen: 2 of 3 lives left" 10s
waitfor state Gameplay.FreeRoam 60s
key k
waitfor log "UI_LivesScreen: 1 of 3 lives left" 10s
waitfor state Gameplay.FreeRoam 60s
key k
waitfor log "Actor_Caught: game over" 10s
waitfor state Menu.GameOver 20s
waitfor RestartButton 5s
wait 30
tap RestartButton
waitfor log LoadingScreen 10s
waitfor state Gameplay.FreeRoam 90s
quit
)";

struct Position {
    float x = 0, y = 0, z = 0;
};

bool FinalPosition(const std::string& log, Position& p) {
    std::smatch m;
    static const std::regex line(R"(Debug_PlayerRoam: player at \((-?[0-9.]+), (-?[0-9.]+), (-?[0-9.]+)\))");
    if (!std::regex_search(log, m, line)) return false;
    p = {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
    return true;
}

quarb_test::GameRun RunScript(const quarb_test::TempDir& profile, const char* text, int frames) {
    const auto script = profile.path() / "touch.script";
    std::ofstream(script) << text;
    return quarb_test::RunGame("--headless --dev --platform Android --seed 1 --scene DebugHouse --frames " +
                                   std::to_string(frames) + " --script \"" + script.string() + "\"",
                               profile.path());
}

TEST(TouchTest, TheStickWalksTheLookPadTurnsATapSearchesAndPausePauses) {
    quarb_test::TempDir profile;
    auto run = RunScript(profile, kControlsScript, 3000);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("input script"), std::string::npos) << run.log;
    EXPECT_EQ(quarb_test::MissingInOrder(
                  run.log, {"UI_Tutorial: the move step begins", "UI_Tutorial: the aim step begins",
                            "UI_Tutorial: the search step begins", "UI_Tutorial: the search step is complete",
                            "scene \"MenuGlobal\" loaded"}),
              "")
        << run.log;
    EXPECT_NE(run.log.find("finished"), std::string::npos) << run.log;
    // The stick walked the player off the start pose (0, 0, -3.9).
    Position p;
    ASSERT_TRUE(FinalPosition(run.log, p)) << run.log;
    EXPECT_GT(std::abs(p.z + 3.9f) + std::abs(p.x), 0.2f) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
}

TEST(TouchTest, ThreeCatchesTakeTheHeartsThenGameOverAndRestart) {
    quarb_test::TempDir profile;
    auto run = RunScript(profile, kCaughtScript, 12000);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::MissingInOrder(
                  run.log, {"UI_LivesScreen: 2 of 3 lives left; heart 0 is lost, the count goes from 3 to 2",
                            "Actor_Caught: the player wakes",
                            "UI_LivesScreen: 1 of 3 lives left; heart 1 is lost, the count goes from 2 to 1",
                            "Actor_Caught: game over", "GameOver: a lost run; time ",
                            "scene \"FarmHouse\" unloaded", "scene \"FarmHouse\" loaded", "input script"}),
              "")
        << run.log;
    // No advert is ready on the stand-in: no respawn offer, the stats at once.
    EXPECT_EQ(run.log.find("the respawn offer"), std::string::npos) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
}

}  // namespace
