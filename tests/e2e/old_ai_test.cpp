// The older creatures' test house, headless: the monster patrols, retreats and escapes into a
// vent while the family member pops out and flees; with F9 pressed it pursues and catches the
// player.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/run_game.h"

namespace {

TEST(OldAiRunTest, TheMonsterPatrolsRetreatsAndEscapesTheFamilyMemberFlees) {
    quarb_test::TempDir profile;
    auto run = quarb_test::RunGame("--headless --scene OldAITest --frames 1500", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    for (const char* line : {"OldAI: OldMonster -> Patrolling", "Leaving Patrolling state for retreating",
                             "Entering Retreating state", "OldAI: OldMonster escapes into the vent",
                             "OldAI: OldFamilyMember -> Spawning", "OldAI: OldFamilyMember -> Fleeing"})
        EXPECT_NE(run.log.find(line), std::string::npos) << line;
    EXPECT_LT(run.log.find("OldAI: OldFamilyMember -> Spawning"),
              run.log.find("OldAI: OldFamilyMember -> Fleeing"));
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
}

TEST(OldAiRunTest, F9SendsTheMonsterAfterThePlayerAndItCatches) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "pursue.script";
    std::ofstream(script) << "wait 60\nkey F9\nwait 900\nquit\n";
    auto run = quarb_test::RunGame(
        "--headless --scene OldAITest --frames 1200 --script \"" + script.string() + "\"", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const auto pursuing = run.log.find("OldAI: OldMonster -> Pursuing");
    ASSERT_NE(pursuing, std::string::npos);
    EXPECT_NE(run.log.find("OldAI: OldMonster -> Catching", pursuing), std::string::npos);
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
}

}  // namespace
