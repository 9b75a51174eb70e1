// The run's set-up on the debug road: the kept layout and the placements are in the log, and a
// seed repeats them.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "e2e/run_game.h"
#include "support/temp_dir.h"

namespace {

// The set-up's lines, in order: the kept layout, cupcakes, coins.
std::string SetUpLines(const std::string& log) {
    static const std::regex line(
        R"((Level: layout "[a-z_]+" \([0-9] of 2\)|Placing [0-9]+ cupcakes?|Placing [0-9]+ coins))");
    std::string out;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        out += (*it)[1].str() + "\n";
    return out;
}

TEST(LevelSetUpRunTest, TheLogShowsTheLayoutAndPlacementsAndASeedRepeatsThem) {
    std::string first;
    for (int run = 0; run < 2; ++run) {
        quarb_test::TempDir profile;
        auto game = quarb_test::RunGame("--headless --scene DebugHouse --frames 90 --seed 7", profile.path());
        ASSERT_EQ(game.exitCode, 0) << game.log;
        const std::string lines = SetUpLines(game.log);
        EXPECT_NE(lines.find("Level: layout \"layout_"), std::string::npos) << game.log;
        EXPECT_NE(lines.find(" coins\n"), std::string::npos) << game.log;
        EXPECT_NE(game.log.find("Debug_PlayerRoam: free roam in \"FarmHouse\""), std::string::npos)
            << game.log;
        if (run == 0)
            first = lines;
        else
            EXPECT_EQ(lines, first);
    }
}

}  // namespace
