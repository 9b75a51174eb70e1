/*
 * Checks two static helpers of the game-over screens: the run's time as text and the heart a catch
 * takes.
 */
#include <gtest/gtest.h>

#include "ui/gameover/game_over.h"
#include "ui/gameover/ui_lives_screen.h"

namespace {

TEST(GameOverTime, IsHoursMinutesSeconds) {
    // Fractions are dropped, negatives become zero, and hours wrap at a day: 90061 s is 25 h 1 min
    // 1 s, shown as 01:01:01.
    const std::pair<float, const char*> cases[] = {{3725.0f, "01:02:05"},
                                                   {425.9f, "00:07:05"},
                                                   {0.0f, "00:00:00"},
                                                   {-3.0f, "00:00:00"},
                                                   {90061.0f, "01:01:01"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GameOver::FormatTime(seconds), text) << seconds;
}

TEST(LivesScreenHearts, AreLostFromTheFirst) {
    // Three lives: the first catch leaves 2 and takes heart 0, the second leaves 1 and takes heart 1.
    EXPECT_EQ(UI_LivesScreen::LostHeart(3, 2), 0);
    EXPECT_EQ(UI_LivesScreen::LostHeart(3, 1), 1);
}

}  // namespace
