/*
 * Checks the player template as a whole rather than one behaviour: the order and wiring of its
 * parts, the main camera's tie to its bone, and whether the body fits the house. Each test spawns
 * the template on a floor and reads the result from the live objects, the last two after running
 * frames with input.
 */
#include <gtest/gtest.h>

#include "actors/framework/actor_player.h"
#include "actors/framework/actor_trigger_objects.h"
#include "engine/audio/audio_listener.h"
#include "engine/render/camera.h"
#include "player_fixture.h"

namespace {

class PlayerTemplateTest : public quarb_test::PlayerFixture {};

TEST_F(PlayerTemplateTest, InputRunsBeforeMovementAndEveryPartIsWired) {
    Floor();
    Spawn();
    std::vector<std::string> order;
    for (auto& b : actor->actorBehaviours)
        order.push_back(b->typeName());
    // The whole list is compared, so a behaviour added, removed or moved in the template fails
    // here until this list is changed with it.
    EXPECT_EQ(order,
              (std::vector<std::string>{
                  "Actor_Player",       "Actor_Input",     "Actor_Teleport",        "Actor_PlayerMovement",
                  "Actor_Align",        "Actor_Camera",    "Actor_Interaction",     "Actor_TriggerObjects",
                  "Actor_Hud",          "Actor_Hide",      "Actor_StoreFamily",     "Actor_Cinematic",
                  "Actor_FPSRaycaster", "Actor_MultiTool", "Actor_PlayerAnimation", "Actor_Holding",
                  "Actor_Powerups",     "Actor_Cupcake",   "Actor_PlayerSound",     "Actor_TapePlayer",
                  "Actor_Map",          "Actor_Analytics", "Actor_Caught",          "Actor_GameStats"}));
    EXPECT_EQ(Actor_Player::player.get(), actor);
    EXPECT_NE(movement->characterController(), nullptr);
    EXPECT_NE(movement->yawRotator(), nullptr);
    EXPECT_NE(movement->pitchRotator(), nullptr);
    EXPECT_NE(actor->GetBehaviour<Actor_TriggerObjects>()->boxCollider.get(), nullptr);
    // Wired once to the teleport even though wiring runs twice.
    EXPECT_EQ(teleport->teleportEvent.registrationCount(), 1u);
}

TEST_F(PlayerTemplateTest, TheMainCameraFollowsTheCameraBoneAndHears) {
    Floor();
    Spawn({2, 0, 3});
    FreeRoam();
    auto* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam, actor->GetBehaviour<Actor_Camera>()->gameCamera());
    EXPECT_NE(cam->GetComponent<engine::AudioListener>(), nullptr);
    // The negative vertical axis must give a positive pitch, as the last check of this test
    // expects.
    system->cameraAxis.setAxisRaw({2.0f, -1.0f});
    Frames(3);
    auto* bone = actor->GetBehaviour<Actor_Camera>()->cameraBone();
    // Compared exactly: the camera must have the bone's position of this very frame, not lag one
    // behind. The direction below gets a small tolerance for rounding.
    EXPECT_EQ(cam->transform()->position(), bone->position());
    EXPECT_NEAR(cam->transform()->position().y, 1.6f, 0.05f);
    EXPECT_LT(glm::length(cam->transform()->forward() - bone->forward()), 1e-5f);
    EXPECT_GT(movement->currentPitch(), 0.0f);
}

TEST_F(PlayerTemplateTest, FitsThroughADoorAndClimbsTheHouseSteps) {
    Floor();
    // A wall with a 1.0 m by 2.2 m doorway at z = 2, then 0.2 m steps 0.39 m deep from z = 4.
    Box("WallWest", {-2.75f, 1.6f, 2}, {4.5f, 3.2f, 0.2f});
    // Spans x = 0.5 to 5 and mirrors the west wall, which leaves the gap from -0.5 to 0.5. The
    // lintel starts at 2.7 - 0.5 = 2.2.
    Box("WallEast", {2.75f, 1.6f, 2}, {4.5f, 3.2f, 0.2f});
    Box("Lintel", {0, 2.7f, 2}, {1.0f, 1.0f, 0.2f});
    for (int i = 0; i < 8; ++i) {
        float top = 0.2f * static_cast<float>(i + 1);
        // Each step is a solid block standing on the floor, hence the centre at half its height.
        // The first covers z = 4 to 4.39 with its top at 0.2, the eighth 6.73 to 7.12 with its top
        // at 1.6.
        Box("Step", {0, top / 2, 4.0f + 0.39f * static_cast<float>(i) + 0.195f}, {1.2f, top, 0.39f});
    }
    // Starts at 7.12, where the last step ends, and its top of 0.8 + 0.8 = 1.6 is flush with it.
    Box("Landing", {0, 0.8f, 7.12f + 3.5f}, {1.2f, 1.6f, 7.0f});
    Spawn({0, 0, 0});
    FreeRoam();
    system->moveAxis.setAxisRaw({0.0f, 1.0f});
    Frames(120);
    EXPECT_GT(Feet().z, 6.5f);
    // At z = 6.5 the player could still be on the seventh step, 1.4 high; this height is met only
    // on the eighth or the landing.
    EXPECT_NEAR(Feet().y, 1.6f, 0.1f);
}

}  // namespace
