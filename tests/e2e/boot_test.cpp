/*
 * Runs the game from a command line with RunGame and judges it by its exit code and by what it
 * printed or logged. The start-up order is checked by comparing the positions of log lines. A
 * negative frame count and an unreadable scene list must each end in failure with a message that
 * names the cause. The last test opens a real window on a virtual display and is skipped where
 * xvfb-run is not installed. Each test has its own temporary profile, so no test sees another's
 * saves.
 */
#include <gtest/gtest.h>

#include "e2e/run_game.h"

namespace {

TEST(BootTest, HeadlessRunPassesTheThreePhasesInOrderAndLoadsTheSplashScreen) {
    quarb_test::TempDir profile;
    auto run = quarb_test::RunGame("--headless --frames 200", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    auto p1 = run.log.find("start-up phase: before any scene");
    auto p2 = run.log.find("start-up phase: before the first scene loads");
    auto p3 = run.log.find("start-up phase: after the first scene has loaded");
    auto splash = run.log.find("scene \"SplashScreen\" loaded");
    // A missing line gives npos, the largest size_t, which would pass as the later side of a
    // comparison. Every position is therefore checked before the order is.
    ASSERT_NE(p1, std::string::npos) << run.log;
    ASSERT_NE(p2, std::string::npos) << run.log;
    ASSERT_NE(p3, std::string::npos) << run.log;
    ASSERT_NE(splash, std::string::npos) << run.log;
    EXPECT_LT(p1, p2);
    EXPECT_LT(p2, p3);
    EXPECT_LT(p3, splash);
    EXPECT_NE(run.log.find("stopping after 200 frames"), std::string::npos);
}

TEST(BootTest, BadCommandLineAndBrokenDataFailClearly) {
    quarb_test::TempDir profile;
    EXPECT_NE(quarb_test::RunGame("--headless --frames -3", profile.path()).exitCode, 0);
    // The command-line message is looked for in the console output kept in the profile directory,
    // not in the log.
    std::ifstream out(profile.path() / "stdout.txt");
    std::stringstream said;
    said << out.rdbuf();
    EXPECT_NE(said.str().find("--frames: Value -3 not in range 0 to 2147483647"), std::string::npos)
        << said.str();
    quarb_test::TempDir data;
    std::filesystem::create_directories(data.path() / "project");
    // The temporary stream closes at the end of this statement, so the broken file is complete
    // before the game reads it.
    std::ofstream(data.path() / "project" / "scenes.json") << "{ not json";
    auto run = quarb_test::RunGame("--headless --frames 1 --data-dir \"" + data.path().string() + "\"",
                                   profile.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.log.find("scenes.json"), std::string::npos) << run.log;
}

TEST(BootTest, WindowedRunUnderXvfbOpensAWindowAndExits) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    quarb_test::TempDir profile;
    auto run = quarb_test::RunGame("--frames 100", profile.path(), "xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("window 1280x720"), std::string::npos) << run.log;
}

}  // namespace
