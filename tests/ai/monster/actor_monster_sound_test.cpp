// The monster's walk loop falls off with the player's distance, height counted four times.
#include "ai/monster/actor_monster_sound.h"

#include <gtest/gtest.h>

namespace {

TEST(MonsterSoundTest, TheSlitherFallsOffLinearlyToTheFalloffDistanceAndStaysAtZeroBeyond) {
    Actor_MonsterSound sound;
    sound._slitherFalloffDistance = 20.0f;  // no curve: linear
    struct Case {
        float distance;
        float value;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{10.0f, 0.5f}, Case{20.0f, 0.0f}, Case{30.0f, 0.0f}})
        EXPECT_NEAR(sound.Falloff(c.distance), c.value, 1e-5f) << c.distance;
    sound._slitherFalloffDistance = 0.0f;
    EXPECT_FLOAT_EQ(sound.Falloff(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(sound.Falloff(5.0f), 0.0f);
}

}  // namespace
