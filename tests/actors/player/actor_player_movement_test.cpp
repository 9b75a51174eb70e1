/*
 * Drives the player's movement with raw axis values for a counted number of frames and compares
 * velocity, position and view angles with worked values. Most tests lay a floor, spawn the player
 * and enter free roam, in that order, then set an axis that stays in force until it is changed.
 * Frame counts are part of the checks: an override skips the next movement or rotation step, and
 * pauses and muted input end at a set frame or time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "player_fixture.h"

namespace {

using quarb_test::PlayerFixture;

class MovementTest : public PlayerFixture {
  protected:
    // Drops the vertical part. The result's y is the world's z, which is forward while the yaw is
    // zero.
    glm::vec2 Horizontal() const {
        auto v = movement->currentVelocity();
        return {v.x, v.z};
    }
};

struct SpeedCase {
    glm::vec2 axis;
    glm::vec2 velocity;  // x sideways, y forward, with runSpeed (3, 4)
};

class SpeedMappingTest : public MovementTest, public ::testing::WithParamInterface<SpeedCase> {};

// Each axis is doubled, limited to 1 and multiplied by its run speed: 0.25 sideways gives 0.25 * 2
// * 3 = 1.5, and 0.2 forward gives 0.2 * 2 * 4 = 1.6. Ten frames leave time to accelerate to the
// full speed.
TEST_P(SpeedMappingTest, FullSpeedAtHalfDeflection) {
    Floor();
    Spawn();
    FreeRoam();
    // Fixes the run speed, so the table does not depend on the configured one.
    movement->_runSpeed = {3.0f, 4.0f};
    system->moveAxis.setAxisRaw(GetParam().axis);
    Frames(10);
    EXPECT_NEAR(Horizontal().x, GetParam().velocity.x, 1e-4f);
    EXPECT_NEAR(Horizontal().y, GetParam().velocity.y, 1e-4f);
}

// The axes are limited one by one: full deflection on both gives (3, 4), with no shortening of the
// diagonal.
INSTANTIATE_TEST_SUITE_P(
    Axes, SpeedMappingTest,
    ::testing::Values(SpeedCase{{0.5f, 0.0f}, {3.0f, 0.0f}}, SpeedCase{{1.0f, 0.0f}, {3.0f, 0.0f}},
                      SpeedCase{{0.25f, 0.0f}, {1.5f, 0.0f}}, SpeedCase{{0.0f, 0.5f}, {0.0f, 4.0f}},
                      SpeedCase{{0.0f, -1.0f}, {0.0f, -4.0f}}, SpeedCase{{-0.1f, 0.2f}, {-0.6f, 1.6f}},
                      SpeedCase{{1.0f, 1.0f}, {3.0f, 4.0f}},
                      SpeedCase{{0.05f, 0.05f}, {0.0f, 0.0f}}));  // dead zone

TEST_F(MovementTest, WalkDirectionFollowsTheYaw) {
    Floor();
    Spawn();
    FreeRoam();
    // Turning to yaw 90 swaps the roles of the axes: the forward speed of 4 must appear on world x
    // and nothing on z.
    movement->OverrideRotation(90.0f, 0.0f);
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(10);
    EXPECT_NEAR(Horizontal().x, 4.0f, 1e-3f);  // yaw 90 faces +x
    EXPECT_NEAR(Horizontal().y, 0.0f, 1e-3f);
    EXPECT_GT(Feet().x, 0.5f);
}

// The change of speed in a frame is 75 on the ground or 30 in the air, times the fixed physics
// step and not the frame's own length.
TEST_F(MovementTest, AccelerationPerFrameUsesThePhysicsStepOnTheGroundAndInTheAir) {
    Floor();
    Spawn();
    FreeRoam();
    Frames(3);
    ASSERT_TRUE(movement->grounded());
    // On the ground the vertical speed rests at -1, not at zero.
    EXPECT_FLOAT_EQ(movement->currentVelocity().y, -1.0f);
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(1);
    EXPECT_NEAR(Horizontal().y, 75.0f * engine::Time::fixedDeltaTime(), 1e-4f);

    // The override also clears the velocity, so the airborne step measured below starts from zero.
    movement->OverridePosition({0, 20, 0});
    Frames(1);  // the override's frame: no movement step
    Frames(1);
    ASSERT_FALSE(movement->grounded());
    EXPECT_NEAR(Horizontal().y, 30.0f * engine::Time::fixedDeltaTime(), 1e-4f);
}

TEST_F(MovementTest, FallingSpeedsUpAtGravityTowardTerminalSpeedAndLands) {
    Floor();
    Spawn({0, 30, 0});
    FreeRoam();
    Frames(1);
    EXPECT_FALSE(movement->grounded());
    EXPECT_NEAR(movement->currentVelocity().y, -9.8f * Dt(), 1e-4f);
    // Together with the first frame this makes ten steps of gravity, hence the factor 10 below.
    Frames(9);
    EXPECT_NEAR(movement->currentVelocity().y, -9.8f * Dt() * 10, 1e-3f);
    // Far more than the fall needs: 30 m at 9.8 takes about 2.5 s, or some 150 frames at 60 a
    // second.
    Frames(600);
    EXPECT_TRUE(movement->grounded());
    EXPECT_FLOAT_EQ(movement->currentVelocity().y, -1.0f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.05f);
}

TEST_F(MovementTest, FallSpeedStopsAtThirty) {
    Spawn({0, 0, 0});  // nothing below
    FreeRoam();
    // The limit of 30 is reached after 30 / 9.8, about 3.1 s, so four seconds at 60 frames a
    // second are enough.
    Frames(60 * 4);
    EXPECT_FLOAT_EQ(movement->currentVelocity().y, -30.0f);
}

TEST_F(MovementTest, PitchIsClampedTo85Degrees) {
    Floor();
    Spawn();
    FreeRoam();
    // A negative vertical axis looks down, and down is positive pitch. The huge value drives the
    // angle past the limit within the five frames.
    system->cameraAxis.setAxisRaw({0.0f, -100.0f});  // far down
    Frames(5);
    EXPECT_FLOAT_EQ(movement->currentPitch(), 85.0f);
    system->cameraAxis.setAxisRaw({0.0f, 100.0f});
    Frames(5);
    EXPECT_FLOAT_EQ(movement->currentPitch(), -85.0f);
    // The transform reports its angles from 0 to 360, so a pitch of -85 is read back as 275.
    EXPECT_NEAR(movement->pitchRotator()->localEulerAngles().x, 360.0f - 85.0f, 1e-2f);
}

TEST_F(MovementTest, LookTurnsByAxisTimesFrameTimeTimesRotationSpeed) {
    Floor();
    Spawn();
    FreeRoam();
    system->cameraAxis.setAxisRaw({1.0f, 0.5f});
    Frames(1);
    // Yaw turns at 150 degrees a second and pitch at 120 with the sign reversed. At 60 frames a
    // second one frame gives 2.5 degrees of yaw and, at half deflection, -1 of pitch.
    EXPECT_NEAR(movement->currentYaw(), Dt() * 150.0f, 1e-4f);
    EXPECT_NEAR(movement->currentPitch(), -0.5f * Dt() * 120.0f, 1e-4f);
}

// One game state to enter. The lambdas in the table capture nothing, so they fit a plain function
// pointer, and the name becomes part of the test's name.
struct StateCase {
    const char* name;
    void (*enter)();
};

class GatedStateTest : public MovementTest, public ::testing::WithParamInterface<StateCase> {};

// Outside free roam the input is ignored, but the physical side goes on: gravity keeps pulling,
// the pitch is still clamped and the speed gained before fades to zero. The start at height 2
// keeps the player in the air for the falling check.
TEST_P(GatedStateTest, NoWalkNoTurnButGravityAndClampStillAct) {
    Floor();
    Spawn({0, 2, 0});
    FreeRoam();
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(5);
    ASSERT_GT(Horizontal().y, 0.0f);
    movement->OverrideRotation(10.0f, 120.0f);  // the next rotation step clamps it
    GetParam().enter();
    EXPECT_FALSE(movement->CanMove());
    system->cameraAxis.setAxisRaw({5.0f, 5.0f});
    const float fallBefore = movement->currentVelocity().y;
    // Two frames are needed, because the override makes the first rotation step be skipped and the
    // second does the clamping from 120 to 85.
    Frames(2);
    EXPECT_FLOAT_EQ(movement->currentYaw(), 10.0f);
    EXPECT_FLOAT_EQ(movement->currentPitch(), 85.0f);
    EXPECT_LT(movement->currentVelocity().y, fallBefore);  // still falling
    Frames(10);
    EXPECT_NEAR(glm::length(Horizontal()), 0.0f, 1e-5f);  // slowed to a stop
}

INSTANTIATE_TEST_SUITE_P(
    States, GatedStateTest,
    ::testing::Values(
        StateCase{"UIPause", [] { GameState::ChangeToGameplayState(GameState::GameplaySubstate::UIPause); }},
        StateCase{"UINoPause",
                  [] { GameState::ChangeToGameplayState(GameState::GameplaySubstate::UINoPause); }},
        StateCase{"Cinematic",
                  [] { GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic); }},
        StateCase{"Menu", [] { GameState::ChangeToMenuState(GameState::MenuSubstate::MainMenu); }},
        StateCase{"Loading", [] { GameState::ChangeToLoadingState(); }},
        StateCase{"External", [] { GameState::ChangeToExternalState(GameState::ExternalSubstate::Ad); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementTest, TeleportingBlocksMovement) {
    Floor();
    Spawn();
    FreeRoam();
    EXPECT_TRUE(movement->CanMove());
    teleport->Teleport({5, 0, 5}, 0.0f, true);
    // Checked with no frame in between: movement is blocked from the call itself.
    EXPECT_TRUE(movement->CanMove() == false);
}

TEST_F(MovementTest, OverridesWrapThePitchAndSkipOneStep) {
    Floor();
    Spawn();
    FreeRoam();
    movement->OverrideRotation(30.0f, 300.0f);
    // Pitch is kept as a signed angle: 300 becomes 300 - 360 = -60, which lies within the limits.
    EXPECT_FLOAT_EQ(movement->currentPitch(), -60.0f);
    EXPECT_FLOAT_EQ(movement->currentYaw(), 30.0f);
    system->cameraAxis.setAxisRaw({1.0f, 0.0f});
    Frames(1);  // the rotation step of this frame is skipped
    EXPECT_FLOAT_EQ(movement->currentYaw(), 30.0f);
    Frames(1);
    EXPECT_GT(movement->currentYaw(), 30.0f);

    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(5);
    movement->OverridePosition({3, 0, 3}, 0.0f, 0.0f);
    EXPECT_EQ(movement->currentVelocity(), glm::vec3(0.0f));
    // The forward axis is still held, yet the player stays at (3, 3) for this frame, because the
    // step after an override is skipped.
    Frames(1);
    EXPECT_NEAR(Feet().x, 3.0f, 1e-4f);
    EXPECT_NEAR(Feet().z, 3.0f, 1e-4f);
}

TEST_F(MovementTest, PauseMovementHoldsPlaceAndViewForTheTime) {
    Floor();
    Spawn();
    FreeRoam();
    Frames(2);
    const glm::vec3 start = Feet();
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    system->cameraAxis.setAxisRaw({1.0f, 0.0f});
    movement->StartPauseMovement(0.5f);
    // At 60 frames a second the pause of 0.5 s lasts about 30 frames: 20 are well inside it, 40
    // well past it. Both axes stay set throughout, so walking and turning must resume by
    // themselves.
    Frames(20);
    EXPECT_TRUE(movement->movementPaused());
    EXPECT_NEAR(glm::distance(Feet(), start), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(movement->currentYaw(), 0.0f);
    Frames(20);
    EXPECT_FALSE(movement->movementPaused());
    EXPECT_GT(Feet().z, start.z);
    EXPECT_GT(movement->currentYaw(), 0.0f);
}

// The count includes the frame about to run: a count of 1 is over after one frame, and a count of
// 3 still mutes after two and ends with the third.
TEST_F(MovementTest, DisablingTheInputForFramesMutesItUntilTheEndOfTheLastFrame) {
    Floor();
    Spawn();
    FreeRoam();
    input->DisableCharacterInputForFrames(1);
    EXPECT_TRUE(input->inputDisabled());
    EXPECT_TRUE(system->disabled);
    Frames(1);
    EXPECT_FALSE(input->inputDisabled());
    EXPECT_FALSE(system->disabled);

    input->DisableCharacterInputForFrames(3);
    system->moveAxis.setAxisRaw({0.0f, 1.0f});  // written while muted: reads zero
    Frames(2);
    EXPECT_TRUE(system->disabled);
    EXPECT_EQ(Horizontal(), glm::vec2(0.0f));
    Frames(1);
    EXPECT_FALSE(system->disabled);
}

// Needs neither floor nor free roam, as it reads the device settings without moving the player.
// The index set on the input behaviour must arrive in the input system's own pair.
TEST_F(MovementTest, InputTakesTheConfiguredDevice) {
    Spawn();
    ASSERT_NE(system->deviceIndexPair.inputDeviceData.get(), nullptr);
    EXPECT_EQ(system->deviceIndexPair.inputDeviceData->path(), "assets/input/keyboard_mouse.json");
    input->SetPlayerIndex(2);
    EXPECT_EQ(system->deviceIndexPair.index, 2);
}

}  // namespace
