/*
 * Walks the lives counter through one run in order, each step starting from the count the step
 * before left, and checks the count and two yes-or-no answers after each act. The respawn offer
 * holds at exactly 0: one more catch gives -1 and ends it, and quitting from pause sets -1
 * directly.
 */
#include <gtest/gtest.h>

#include "systems/profile/lives.h"

namespace {

TEST(LivesTest, ARunOfCatches) {
    struct Step {
        const char* what;
        void (*act)();
        int lives;
        bool hasLivesLeft;
        bool canRespawn;
    };
    const Step steps[] = {
        {"level start", &Lives::ResetLives, 3, true, false},
        {"first catch", &Lives::LoseLife, 2, true, false},
        {"second catch", &Lives::LoseLife, 1, true, false},
        {"third catch: game over with the respawn offer", &Lives::LoseLife, 0, false, true},
        {"caught again after an advert respawn", &Lives::LoseLife, -1, false, false},
        {"restart", &Lives::ResetLives, 3, true, false},
        {"quit from pause", [] { Lives::SetLives(-1); }, -1, false, false},
    };
    Lives::Reset();
    EXPECT_EQ(Lives::lives(), 0);
    for (auto& s : steps) {
        s.act();
        EXPECT_EQ(Lives::lives(), s.lives) << s.what;
        EXPECT_EQ(Lives::HasLivesLeft(), s.hasLivesLeft) << s.what;
        EXPECT_EQ(Lives::CanRespawn(), s.canRespawn) << s.what;
    }
    EXPECT_TRUE(Lives::IsDead());
    Lives::ResetLives();
    // The count is already 3 here, so a gain at the full count must end at maxLives().
    Lives::GainLife();
    EXPECT_EQ(Lives::lives(), Lives::maxLives());
}

}  // namespace
