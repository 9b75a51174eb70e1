// A monster's leg steps when the ground under its ray moves past the step distance: a footstep
// at the start and one at 45 % of the step, the foot landing on the new point.
#include "ai/monster/procedural_leg_placement2.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

class LegTest : public quarb_test::EngineTest {};

TEST_F(LegTest, AJumpOfTheHitStartsAStepThatSoundsAtOnceAndAtFortyFivePercent) {
    scenes().CreateScene("Test");
    auto* go = engine::GameObject::Create("Leg");
    auto* leg = go->AddComponent<ProceduralLegPlacement2>();
    leg->_ikTarget = engine::GameObject::Create("Target")->transform();
    leg->_stepDistance = 1.0f;
    leg->_stepLength = 0.25f;
    leg->_stepHeightCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    int sounds = 0;
    leg->footStepEvent.AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(leg, &sounds, [&sounds] { ++sounds; }));
    const float dt = 0.01f;
    leg->Step(true, {{0, 0, 0}, {0, 1, 0}}, dt);
    leg->Step(true, {{0.9f, 0, 0}, {0, 1, 0}}, dt);
    EXPECT_EQ(sounds, 0) << "0.9 m is within the step distance";
    struct Mark {
        float at;  // seconds into the step
        int sounds;
    };
    leg->Step(true, {{1.2f, 0, 0}, {0, 1, 0}}, dt);
    EXPECT_EQ(sounds, 1) << "at once";
    float t = dt;
    for (const Mark& m : {Mark{0.10f, 1}, Mark{0.11f, 1}, Mark{0.12f, 2}, Mark{0.30f, 2}}) {
        while (t + dt <= m.at + 1e-6f) {
            leg->Step(true, {{1.2f, 0, 0}, {0, 1, 0}}, dt);
            t += dt;
        }
        EXPECT_EQ(sounds, m.sounds) << m.at << " s (the step is 4 % a frame, 45 % is passed at 0.12 s)";
    }
    EXPECT_LT(glm::distance(leg->_ikTarget->position(), glm::vec3(1.2f, 0, 0)), 1e-4f);
}

}  // namespace
