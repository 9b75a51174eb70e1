// The run's score: family or presents term, coins, the time factor and its bounds, and the
// rounding of a half to the even neighbour.
#include "actors/player/actor_game_stats.h"

#include <gtest/gtest.h>

namespace {

using In = Actor_GameStats::ScoreInput;

// timeShare is the part of the limit used; at 1 the time factor is 1.
In MakeRun(bool won, int family, int coins, float timeShare) {
    In in;
    in.won = won;
    in.family = family;
    in.coins = coins;
    in.familyBonus = 100.0f;
    in.coinBonus = 2.0f;
    in.timeLimit = 600.0f;
    in.time = timeShare * in.timeLimit;
    return in;
}

// Marked as lost, so the monster flag alone decides between the two presents rows.
In Presents(int found, bool vacuumed) {
    In in = MakeRun(false, 0, 0, 1.0f);
    in.presents = true;
    in.presentsFound = found;
    in.hasMonster = true;
    in.monsterVacuumed = vacuumed;
    return in;
}

// The family term is scaled by 1.25 for a win and 0.75 for a loss: 5 * 100 * 1.25 + 40 * 2 = 705.
// At half the limit the time factor is 1.75, so (375 + 80) * 1.75 = 796.25. Presents take the
// family's place: 8 * 100 * 1.25 = 1000.
TEST(ActorGameStatsTest, TheScoreRule) {
    struct Case {
        const char* name;
        In in;
        int score;
    } cases[] = {
        {"won, 5 family, 40 coins, at the limit", MakeRun(true, 5, 40, 1.0f), 705},
        {"lost at half the limit: 796.25", MakeRun(false, 5, 40, 0.5f), 796},
        {"twice the limit is bounded to 0.5", MakeRun(true, 5, 40, 2.0f), 352},  // 352.5
        {"at once: 2.5", MakeRun(true, 0, 10, 0.0f), 50},
        {"presents, monster vacuumed", Presents(8, true), 1000},
        {"presents, monster free", Presents(8, false), 600},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Actor_GameStats::Score(c.in), c.score) << c.name;
}

// Without family and at factor 1 the coin term stands alone: 5 * 0.5. Rounding halves up would
// give 3.
TEST(ActorGameStatsTest, AHalfRoundsToTheEvenNeighbour) {
    In in = MakeRun(true, 0, 0, 1.0f);
    in.coinBonus = 0.5f;
    in.coins = 5;  // 2.5
    EXPECT_EQ(Actor_GameStats::Score(in), 2);
    in.coins = 7;  // 3.5
    EXPECT_EQ(Actor_GameStats::Score(in), 4);
}

// The same 705 as at the limit: without a usable limit the time of 100 s has no effect.
TEST(ActorGameStatsTest, ATimeLimitOfZeroKeepsTheTimeFactorAtOne) {
    for (float limit : {0.0f, -5.0f}) {
        In in = MakeRun(true, 5, 40, 1.0f);
        in.timeLimit = limit;
        in.time = 100.0f;
        in.modeName = "broken";
        EXPECT_EQ(Actor_GameStats::Score(in), 705) << limit;
    }
}

}  // namespace
