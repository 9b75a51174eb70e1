// The hallucination strength and the slime clock written to the shaders.
#include <gtest/gtest.h>

#include "ai/monster/actor_hallucinations.h"
#include "ai/monster/slime_shader_timer.h"
#include "engine/render/shader.h"
#include "support/monster_house_fixture.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;

// The tests step the hallucination weight and the slime clock by hand and read back the global
// shader values they write. For the hallucinations, SetEffectActive takes the on or off from the
// brain's state and SetVolumeWeight moves the strength towards its goal by the given time, so a
// test changes the state, calls the first and then steps the second. The slime clock needs no
// house and depends only on the time passed to it.
class HallucinationTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
        MakePlayer({-8.0f, 0.0f, 3.0f});
        MakeMonster({7.0f, 0.0f, -2.0f});
        hall = brain->gameObject()->AddComponent<Actor_Hallucinations>();
        hall->_effectRange = 20.0f;
        brain->actor->AddBehaviour(hall);
        hall->AssignActorReferences(brain->actor.get());
        hall->InitializeBehaviour(brain->actor.get());
    }
    float Strength() const { return engine::Shader::GetGlobalFloat(Actor_Hallucinations::kStrength); }
    Actor_Hallucinations* hall = nullptr;
};

TEST_F(HallucinationTest, TheStrengthFollowsThePursuitPathAndACatchsEndClearsIt) {
    // Before any pursuit path is measured the length is 0: the strength heads for 1.
    brain->ChangeState(MS::SawPlayer);
    // Four seconds in steps of a frame, without running real frames, so the brain measures no path
    // meanwhile.
    for (int i = 0; i < 240; ++i)
        hall->SetVolumeWeight(1.0f / 60.0f), hall->SetEffectActive();
    EXPECT_NEAR(Strength(), 1.0f, 0.02f);
    // Looking around keeps it on; hiding switches it off and it fades slowly.
    brain->ChangeState(MS::LookingAround);
    hall->SetEffectActive();
    EXPECT_TRUE(hall->effectActive());
    brain->ChangeState(MS::Hidden);
    hall->SetEffectActive();
    hall->SetVolumeWeight(1.0f);
    // A whole second after hiding, more than 0.3 of a strength near 1 is left.
    EXPECT_GT(Strength(), 0.3f);
    caught->playerCaughtEndEvent.Invoke();
    EXPECT_FLOAT_EQ(Strength(), 0.0f);
    EXPECT_FALSE(hall->effectActive());
}

TEST_F(HallucinationTest, HalfTheRangeGivesHalfTheStrength) {
    MakePlayer({-2.0f, 0.0f, 2.0f});
    // The actor was set up with the player from SetUp, so its references are taken again for the
    // new one.
    brain->actor->AssignActorReferences();
    brain->ChangeState(MS::Charging);
    Frames(1);  // the pursuit path is measured
    const float d = brain->navmeshDistanceToPlayer();
    // A length near zero would give full strength and make the half below meaningless.
    ASSERT_GT(d, 1.0f);
    // With the range at twice the path the strength is 1 - d / 2d = 0.5.
    hall->_effectRange = 2.0f * d;
    hall->SetEffectActive();
    for (int i = 0; i < 300; ++i)
        hall->SetVolumeWeight(1.0f / 60.0f);
    EXPECT_NEAR(hall->currentWeight(), 0.5f, 0.01f);
    // A range of zero must not turn the division by it into an infinite or undefined weight.
    hall->_effectRange = 0.0f;
    hall->SetVolumeWeight(1.0f / 60.0f);
    EXPECT_TRUE(std::isfinite(hall->currentWeight()));
}

TEST(SlimeShaderTimerTest, RunsAUnitPerTwentySecondsAndWrapsAbove500) {
    struct Case {
        float start;
        float dt;
        float expected;
    };
    SlimeShaderTimer timer;
    // 9980 s add 499 units, and 1 + 499 = 500 is still kept; one second more gives 500.05, which
    // is above the limit and starts again at 0.
    const Case cases[] = {
        {0.0f, 20.0f, 1.0f}, {1.0f, 0.0f, 1.0f}, {1.0f, 9980.0f, 500.0f}, {500.0f, 1.0f, 0.0f}};
    // One timer runs through the rows, so each start is the value the row before ended with.
    for (const auto& c : cases) {
        EXPECT_NEAR(timer.value(), c.start, 1e-3f);
        timer.Step(c.dt);
        EXPECT_NEAR(timer.value(), c.expected, 1e-3f);
        EXPECT_NEAR(engine::Shader::GetGlobalFloat(SlimeShaderTimer::kTimer), c.expected, 1e-3f);
    }
}

}  // namespace
