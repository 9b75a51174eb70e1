/*
 * Checks which runs are kept as a player's best and which scores are posted to the boards. The
 * first test works on StatsInfo alone; the others start the game with a services fixture, send
 * runs through SendScore, call Settle and read the account's boards. Keeping a run and posting it
 * are separate: a run is stored even when the player is signed out or the mode has no board, and a
 * later sign-in posts what was kept.
 */
#include "systems/leaderboards/leaderboard.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "systems/authentication/authentication.h"
#include "systems/services_fixture.h"

namespace {

// The time defaults to 100 s for tests in which it plays no part.
StatsItem RunResult(const char* difficulty, const char* chapter, int score, bool won, float time = 100.0f) {
    StatsItem s;
    s.difficulty = difficulty;
    s.gameMode = chapter;
    s.score = score;
    s.won = won;
    s.time = time;
    return s;
}

TEST(LeaderboardStats, KeepsTheBestRunOfEachModeAndChapter) {
    struct Step {
        StatsItem run;
        int storedCount;
        int storedScore;
        bool storedWon;
    } steps[] = {
        {RunResult("normal", "gamemode_farmhouse", 500, true), 1, 500, true},
        {RunResult("normal", "gamemode_farmhouse", 400, false), 1, 500, true},  // lower keeps
        {RunResult("normal", "gamemode_farmhouse", 500, false), 1, 500, true},  // equal keeps
        {RunResult("normal", "gamemode_farmhouse", 900, false), 1, 900, true},  // higher replaces, still won
        {RunResult("hard", "gamemode_farmhouse", 50, false), 2, 900, true},     // another mode: appended
        {RunResult("normal", "gamemode_presents", 10, false), 3, 900, true},    // another chapter: appended
    };
    Leaderboard::StatsInfo info;
    for (auto& s : steps) {
        info.UpdateDifficulty(s.run);
        ASSERT_EQ(info.stats.size(), static_cast<size_t>(s.storedCount));
        // The same mode and chapter is read after every step, so the last two steps also show that
        // appended runs leave it at 900 and won.
        auto stored = info.GetScore("normal", "gamemode_farmhouse");
        EXPECT_EQ(stored.score, s.storedScore);
        EXPECT_EQ(stored.won, s.storedWon);
    }
    // A pair never played gives a zeroed item, which looks like a real score of 0; HasDifficulty
    // tells the two apart.
    auto never = info.GetScore("easy", "gamemode_farmhouse");
    EXPECT_EQ(never.score, 0);
    EXPECT_EQ(never.time, 0.0f);
    EXPECT_FALSE(info.HasDifficulty("easy", "gamemode_farmhouse"));
    EXPECT_TRUE(info.HasDifficulty("hard", "gamemode_farmhouse"));
}

class LeaderboardTest : public quarb_test::ServicesTest {
  protected:
    // Without an account store the map is empty, which tests read as nothing posted.
    std::map<std::string, std::int64_t> Boards() {
        std::map<std::string, std::int64_t> out;
        auto store = Account();
        if (!store) return out;
        auto best = store->BestScores();
        // An ASSERT needs a function that returns void, so this helper can only use EXPECT.
        EXPECT_TRUE(best.ok());
        if (best)
            for (auto& b : best.value())
                out[b.board] = b.score;
        return out;
    }
};

TEST_F(LeaderboardTest, AWonRunPostsScoreAndWholeSecondsALostRunOnlyItsScore) {
    StartGame();
    Leaderboard::SendScore(RunResult("normal", "gamemode_farmhouse", 705, true, 754.9f));
    Leaderboard::SendScore(RunResult("hard", "gamemode_farmhouse", 300, false, 20.0f));
    Settle();
    // The time is cut, not rounded: 754.9 s posts as 754. Comparing the whole map also proves that
    // the lost run has no speed entry.
    EXPECT_EQ(Boards(), (std::map<std::string, std::int64_t>{
                            {"lb_normal_score", 705}, {"lb_normal_speed", 754}, {"lb_hard_score", 300}}));
    EXPECT_TRUE(Leaderboard::HasWonBefore());
    EXPECT_NE(Stored("leaderboards").find("\"score\":705"), std::string::npos);
}

TEST_F(LeaderboardTest, RunsKeptSignedOutArePostedAfterTheNextSignIn) {
    config.signIn = engine::SignInOutcome::Failure;
    StartGame();
    engine::Log::StartCapture();
    Leaderboard::SendScore(RunResult("easy", "gamemode_farmhouse", 120, true, 61.0f));
    Settle();
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Leaderboard: Google Play user is NOT authenticated. No calls will be made."));
    EXPECT_NE(Stored("leaderboards").find("\"score\":120"), std::string::npos);
    // The run is in the local record but on no board, so whatever appears later must come from the
    // sign-in.
    EXPECT_TRUE(Boards().empty());

    // The sign-in panel signs in again.
    config.signIn = engine::SignInOutcome::Success;
    // The changed config is handed over before Authenticate, so the new attempt meets the success
    // outcome.
    engine::ServicesConfig::Set(config);
    Authentication::Authenticate();
    // The frames let the sign-in finish, and Settle then waits for the posts that follow it.
    eng().RunFrames(2);
    Settle();
    EXPECT_EQ(Boards(), (std::map<std::string, std::int64_t>{{"lb_easy_score", 120}, {"lb_easy_speed", 61}}));
    engine::Log::StopCapture();
}

TEST_F(LeaderboardTest, AModeWithoutBoardsIsRefusedAndStillKept) {
    StartGame();
    engine::Log::StartCapture();
    Leaderboard::SendScore(RunResult("nightmare", "gamemode_farmhouse", 10, true));
    Settle();
    EXPECT_TRUE(engine::Log::CapturedContains(
        "Leaderboard: Id for nightmare is null or empty. No calls will be made."));
    // The run is kept although no board id was found, so local statistics do not depend on
    // posting.
    EXPECT_TRUE(Leaderboard::statsInfo().HasDifficulty("nightmare", "gamemode_farmhouse"));
    engine::Log::StopCapture();
}

}  // namespace
