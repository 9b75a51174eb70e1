/*
 * Checks how the player's view is turned toward a point: first the angle arithmetic on its own,
 * then the timed turn, the hold and the release on a spawned player. The timed tests put a target
 * level with the eyes, start a look and count frames of 1/60 s, so the expected yaw follows from
 * the elapsed share of the turn. Look input is fed in to tell a held view from a released one.
 */
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "player_fixture.h"

namespace {

struct AngleCase {
    const char* name;
    glm::vec3 offset;  // target minus pivot
    float yaw;
    float pitch;
};

// Needs no engine or player, since AnglesToward is static.
class AnglesTowardTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(AnglesTowardTest, CompassYawAndPitchFromLevel) {
    const auto& c = GetParam();
    glm::vec2 a = Actor_Align::AnglesToward({1, 2, 3}, glm::vec3(1, 2, 3) + c.offset);
    EXPECT_NEAR(a.x, c.yaw, 1e-3f);
    EXPECT_NEAR(a.y, c.pitch, 1e-3f);
}

// Yaw runs from +z toward +x and pitch is negative upward. StraightAbove has no horizontal part,
// and its yaw has to come out as 0.
INSTANTIATE_TEST_SUITE_P(
    Targets, AnglesTowardTest,
    ::testing::Values(AngleCase{"Ahead", {0, 0, 5}, 0, 0}, AngleCase{"East", {5, 0, 0}, 90, 0},
                      AngleCase{"Behind", {0, 0, -5}, 180, 0}, AngleCase{"StraightAbove", {0, 4, 0}, 0, -90},
                      AngleCase{"UpAhead", {0, 2, 2}, 0, -45}, AngleCase{"DownWest", {-2, -2, 0}, -90, 45}),
    [](const auto& info) { return std::string(info.param.name); });

class AlignTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        FreeRoam();
        Frames(1);
        // A straight curve makes the yaw proportional to time: half of the turn is 45 of 90
        // degrees.
        align->_curve = engine::AnimationCurve::Linear(0, 0, 1, 1);
        target = engine::GameObject::Create("Target")->transform();
        // Level with the eyes, due east.
        target->setPosition(movement->pitchRotator()->position() + glm::vec3(10, 0, 0));
    }
    engine::Transform* target = nullptr;
};

TEST_F(AlignTest, TurnsAlongTheCurveThenHoldsThenGivesTheViewBack) {
    align->LookAtTransform(target, 1.0f, 0.5f);
    Frames(29);  // 30 steps of 1/60 s of the one-second turn, the first at the call
    EXPECT_NEAR(movement->currentYaw(), 45.0f, 0.5f);
    Frames(31);
    EXPECT_NEAR(movement->currentYaw(), 90.0f, 1e-3f);
    // Holding: the player's look input does not turn the view.
    system->cameraAxis.setAxisRaw({5.0f, 0.0f});
    // Now 80 frames, 1.33 s, into a look of 1.5 s; the next 15 frames carry it past the end.
    Frames(20);
    EXPECT_TRUE(align->lookingAt());
    EXPECT_NEAR(movement->currentYaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(movement->currentPitch(), 0.0f, 1e-3f);
    Frames(15);
    EXPECT_FALSE(align->lookingAt());
    Frames(1);
    EXPECT_GT(movement->currentYaw(), 90.0f);
}

TEST_F(AlignTest, HoldFollowsAMovingTarget) {
    align->LookAtTransform(target, 0.0f, 2.0f);
    Frames(1);
    target->setPosition(movement->pitchRotator()->position() + glm::vec3(0, 0, -10));
    Frames(2);
    // Due south is 180 or -180, and both are right.
    EXPECT_NEAR(std::abs(movement->currentYaw()), 180.0f, 1e-3f);
}

TEST_F(AlignTest, ZeroTurnTimeSnapsToTheTarget) {
    align->LookAtTransform(target, 0.0f, 1.0f);
    EXPECT_NEAR(movement->currentYaw(), 90.0f, 1e-3f);
    EXPECT_TRUE(align->lookingAt());
}

TEST_F(AlignTest, TurnsTheShorterWay) {
    movement->OverrideRotation(-170.0f, 0.0f);
    Frames(1);
    target->setPosition(movement->pitchRotator()->position() + glm::vec3(-1, 0, -10));  // yaw about 185
    align->LookAtTransform(target, 1.0f, 0.1f);
    Frames(29);
    // The target is about 4.3 degrees away the short way, so halfway is near -2.1. The long way
    // would show a positive difference here.
    const float mid = engine::Mathf::DeltaAngle(-170.0f, movement->currentYaw());
    EXPECT_LT(mid, 0.0f);  // from -170 down toward -174, not up around the circle
    EXPECT_GT(mid, -5.0f);
}

TEST_F(AlignTest, BeingCaughtReleasesTheViewAtOnce) {
    align->LookAtTransform(target, 1.0f, 5.0f);
    Frames(10);
    align->Caught();
    EXPECT_FALSE(align->lookingAt());
    const float yaw = movement->currentYaw();
    system->cameraAxis.setAxisRaw({1.0f, 0.0f});
    Frames(2);
    EXPECT_GT(movement->currentYaw(), yaw);
}

TEST_F(AlignTest, ScareEventLooksAtTheTargetLocationAndIgnoresAPayloadWithoutOne) {
    Orvak::Common::GameEvents::GameEventInfo none;
    align->ScarePlayer(none);
    EXPECT_FALSE(align->lookingAt());
    Orvak::Common::GameEvents::GameEventInfo info;
    info.PutObject("TargetLocation", target->gameObject());
    info.PutFloat("TimeToHold", 1.0f);
    // The event's turn time comes from this field and its hold from the payload; 0 makes the yaw
    // final within the call.
    align->_rotationTime = 0.0f;
    align->ScarePlayer(info);
    EXPECT_TRUE(align->lookingAt());
    EXPECT_NEAR(movement->currentYaw(), 90.0f, 1e-3f);
}

}  // namespace
