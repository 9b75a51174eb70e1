// The capsule controller against walls, steps and slopes.
#include <cmath>

#include "engine/physics/character_controller.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

class CharacterControllerTest : public PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The slab is 1 m thick and centred at y -0.5, which puts its top at y 0; heights in the
        // tests are measured from there.
        Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, "Ground");
    }
    // The centre lies at half the height, so the transform's position is the point at the feet.
    // The capsule rests one skin width above the floor, which is why most tests start at y 0.02:
    // they begin settled instead of falling.
    CharacterController* Controller(const glm::vec3& feet) {
        auto* go = Make("Player", feet, "Player");
        auto* cc = go->AddComponent<CharacterController>();
        cc->setRadius(0.4f);
        cc->setHeight(1.8f);
        cc->setCenter({0, 0.9f, 0});
        cc->setStepOffset(0.3f);
        cc->setSlopeLimit(45.0f);
        cc->setSkinWidth(0.02f);
        return cc;
    }
    // Walks `steps` moves of 5 cm along `dir` with a little gravity, as a game loop would.
    static int Walk(CharacterController* cc, const glm::vec3& dir, int steps) {
        // Later moves overwrite the flags, so the result tells what the last move touched, not
        // what was met on the way. A zero direction leaves just the downward part, which lets the
        // controller settle in place.
        int flags = 0;
        for (int i = 0; i < steps; ++i)
            flags = cc->Move(dir * 0.05f + glm::vec3(0, -0.05f, 0));
        return flags;
    }
    static glm::vec3 Pos(CharacterController* cc) { return cc->transform()->position(); }
};

TEST_F(CharacterControllerTest, LandsAndIsGrounded) {
    auto* cc = Controller({0, 1, 0});
    EXPECT_FALSE(cc->isGrounded());
    // 40 moves of 5 cm would fall 2 m, twice the height of the start, so the controller has landed
    // long before the loop ends.
    for (int i = 0; i < 40; ++i)
        cc->Move({0, -0.05f, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Pos(cc).y, 0.02f, 0.01f);
}

TEST_F(CharacterControllerTest, StopsAtWall) {
    Box("Wall", {0, 1.5f, 3}, {10, 3, 0.5f}, "Ground");
    auto* cc = Controller({0, 0.02f, 0});
    // 100 steps would cover 5 m, well past the wall. The last move still pushes into it and down,
    // so both side and ground contact must show in its flags.
    int flags = Walk(cc, {0, 0, 1}, 100);
    EXPECT_TRUE(flags & kCollidedSides);
    EXPECT_TRUE(flags & kCollidedBelow);
    // The wall's near face is at 3 - 0.25 = 2.75; the capsule stops a radius and a skin width
    // before it, at 2.33.
    EXPECT_NEAR(Pos(cc).z, 2.75f - 0.4f - 0.02f, 0.02f);
    EXPECT_NEAR(Pos(cc).y, 0.02f, 0.01f);
}

TEST_F(CharacterControllerTest, SlidesAlongWall) {
    Box("Wall", {0, 1.5f, 3}, {20, 3, 0.5f}, "Ground");
    auto* cc = Controller({0, 0.02f, 2});
    // 60 steps make 3 m, about 2.12 m along each axis. The wall stops z after some 0.35 m, so
    // passing x 1.5 shows that the sideways part of the move survives the contact.
    Walk(cc, glm::normalize(glm::vec3(1, 0, 1)), 60);
    EXPECT_GT(Pos(cc).x, 1.5f);
    EXPECT_LT(Pos(cc).z, 2.75f - 0.4f);
}

TEST_F(CharacterControllerTest, ClimbsStepWithinStepOffset) {
    Box("Step", {0, 0.125f, 3}, {4, 0.25f, 2}, "Ground");
    auto* cc = Controller({0, 0.02f, 0});
    Walk(cc, {0, 0, 1}, 80);
    EXPECT_GT(Pos(cc).z, 2.5f);
    // The step's top is at 0.25, under the 0.3 step offset, and the skin adds 0.02.
    EXPECT_NEAR(Pos(cc).y, 0.27f, 0.02f);
    EXPECT_TRUE(cc->isGrounded());
}

TEST_F(CharacterControllerTest, StepTooHighBlocks) {
    Box("Ledge", {0, 0.25f, 3}, {4, 0.5f, 2}, "Ground");
    auto* cc = Controller({0, 0.02f, 0});
    Walk(cc, {0, 0, 1}, 80);
    // The ledge is 0.5 high, above the step offset, and its face is at z 2. The capsule's centre
    // must therefore stay about a radius short of it, near 1.6.
    EXPECT_LT(Pos(cc).z, 2.0f - 0.4f + 0.01f);
    EXPECT_NEAR(Pos(cc).y, 0.02f, 0.01f);
}

TEST_F(CharacterControllerTest, WalksUpGentleSlope) {
    // 20 degrees: rises 1 over about 2.75.
    Mesh("Slope", "Ramp", {0, 0.5f, 3.375f}, {4, 1, 2.75f}, "Ground");
    auto* cc = Controller({0, 0.02f, 0});
    // The ramp starts at z 2 and is 1 m high; 5 m of walking is enough to come close to its top.
    Walk(cc, {0, 0, 1}, 100);
    EXPECT_GT(Pos(cc).y, 0.9f);
}

TEST_F(CharacterControllerTest, RefusesSteepSlope) {
    // 60 degrees: rises 1.73 over 1.
    Mesh("Steep", "Ramp", {0, 0.866f, 3.5f}, {4, 1.732f, 1}, "Ground");
    auto* cc = Controller({0, 0.02f, 0});
    Walk(cc, {0, 0, 1}, 100);
    EXPECT_LT(Pos(cc).y, 0.1f);
    // The ramp's foot is at z 3. At 60 degrees it exceeds the 45 degree limit, so the centre may
    // not get past the foot nor gain height.
    EXPECT_LT(Pos(cc).z, 3.0f);
}

TEST_F(CharacterControllerTest, TeleportWhileDisabledKeepsPosition) {
    auto* cc = Controller({0, 0.02f, 0});
    Walk(cc, {0, 0, 0}, 5);
    cc->setEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), kCollidedNone);
    cc->transform()->setPosition({10, 0.02f, -4});
    cc->setEnabled(true);
    // These moves would reveal a controller that kept its own old position: it would pull the
    // transform back towards x 0.
    Walk(cc, {0, 0, 0}, 5);
    EXPECT_NEAR(Pos(cc).x, 10.0f, 1e-4f);
    EXPECT_NEAR(Pos(cc).z, -4.0f, 1e-4f);
    // Queries see the capsule where it was put.
    EXPECT_TRUE(Physics::CheckSphere({10, 1, -4}, 0.1f, M({"Player"})));
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.1f, M({"Player"})));
}

TEST_F(CharacterControllerTest, IgnoresTriggersAndIgnoredLayers) {
    // The first volume is passed because it is a trigger. The second is solid, and it is passed
    // because of its layer. A walk of 6 m that ends beyond z 5.5 must have crossed both.
    Box("Volume", {0, 1, 2}, {4, 2, 1}, "Trigger", true);
    Box("RoomVolume", {0, 1, 4}, {4, 2, 1}, "Room");
    auto* cc = Controller({0, 0.02f, 0});
    Walk(cc, {0, 0, 1}, 120);
    EXPECT_GT(Pos(cc).z, 5.5f);
}

TEST_F(CharacterControllerTest, PushedOutOfOverlap) {
    auto* cc = Controller({0, 0.02f, 0});
    // The crate is added after the controller, with its near face at x 0.35 while the capsule
    // reaches 0.4, so they start 5 cm deep in each other. A single small move has to resolve that.
    Box("Crate", {0.6f, 0.5f, 0}, {0.5f, 1, 0.5f}, "Ground");
    cc->Move({0, -0.01f, 0});
    EXPECT_LE(Pos(cc).x, 0.35f - 0.4f + 0.01f);
}

TEST_F(CharacterControllerTest, CapsuleStaysUprightWhenTheObjectTilts) {
    auto* cc = Controller({0, 0.02f, 0});
    cc->transform()->setEulerAngles({80, 30, 0});
    Physics::SyncTransforms();
    // A point near the top of an upright capsule is still covered, while one 0.8 m ahead, where a
    // tilted capsule would lie, is empty.
    EXPECT_TRUE(Physics::CheckSphere({0, 1.6f, 0}, 0.05f, M({"Player"})));
    EXPECT_FALSE(Physics::CheckSphere({0, 0.9f, 0.8f}, 0.05f, M({"Player"})));
    EXPECT_NEAR(cc->bounds().size().y, 1.8f, 1e-4f);
}

// What a creature's sight and catch checks rely on.
TEST_F(CharacterControllerTest, QueriesReportTheControllerItself) {
    auto* cc = Controller({0, 0, 0});
    cc->transform()->setRotation(Quat::Euler(0, 70, 0));  // the capsule stays upright anyway
    engine_->RunFrames(1);
    const uint32_t player = M({"Player"});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, hit, 10, player));
    EXPECT_EQ(hit.collider.get(), cc);
    // The ray starts 5 m away and meets the capsule's side a radius earlier, at 4.6.
    EXPECT_NEAR(hit.distance, 4.6f, 1e-4f);
    ASSERT_TRUE(Physics::SphereCast({0, 1, -5}, 0.2f, {0, 0, 1}, hit, 10, player));
    EXPECT_EQ(hit.collider.get(), cc);
    // A box cast turned to a yaw: 0.75 m to either side, 0.1 m deep, along its own forward.
    // The controller stands 0.6 m to the right of the cast's line: reached only when the box is
    // turned so that its width lies across the cast.
    const glm::vec3 start(-5, 1, -0.6f), forward(1, 0, 0), half(0.75f, 1.0f, 0.1f);
    // Turned by 90 degrees, the 0.75 half width lies along z and spans -1.35 to 0.15, across the
    // capsule's axis at z 0. Unturned, the box reaches just z -0.5, short of the capsule's edge at
    // -0.4.
    EXPECT_TRUE(Physics::BoxCast(start, half, forward, hit, Quat::Euler(0, 90, 0), 10, player));
    EXPECT_EQ(hit.collider.get(), cc);
    EXPECT_NEAR(hit.distance, 5.0f - 0.1f - 0.4f, 0.02f);
    EXPECT_FALSE(Physics::BoxCast(start, half, forward, hit, Quat::Euler(0, 0, 0), 10, player));
}

}  // namespace
}  // namespace engine::test
