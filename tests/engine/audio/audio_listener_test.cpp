/*
 * Checks that the audio engine's listener pose follows the object that carries the enabled
 * listener, and that the position also reaches the null back end. Services are installed into the
 * fixture's engine first, and frames are run after each change before the pose is read.
 */
#include "engine/audio/audio_listener.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/services.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

class AudioListenerTest : public quarb_test::EngineTest {};

TEST_F(AudioListenerTest, FollowsTheCameraObject) {
    Engine& e = eng();
    ASSERT_TRUE(InstallServices(e).ok());  // headless: the null back end
    auto* audio = e.Get<AudioEngine>();
    ASSERT_NE(audio, nullptr);
    ASSERT_NE(audio->nullBackend(), nullptr);

    auto* camera = GameObject::Create("Camera");
    camera->AddComponent<AudioListener>();
    camera->transform()->setPosition({3, 1, -2});
    camera->transform()->setEulerAngles({0, 90, 0});
    e.RunFrames(2);
    EXPECT_EQ(audio->listenerPose().position, glm::vec3(3, 1, -2));
    // A yaw of 90 degrees turns the +Z forward into +X; the rotation rounds, hence the tolerance.
    EXPECT_NEAR(audio->listenerPose().forward.x, 1.0f, 1e-5f);
    EXPECT_EQ(audio->nullBackend()->listener().position, glm::vec3(3, 1, -2));

    // A second listener enabled later takes over; disabling it gives the first one back.
    auto* other = GameObject::Create("Cutscene camera");
    auto* second = other->AddComponent<AudioListener>();
    other->transform()->setPosition({9, 9, 9});
    e.RunFrame();
    EXPECT_EQ(audio->listenerPose().position, glm::vec3(9, 9, 9));
    // Its object stays at (9, 9, 9), so the old position can only come from the first listener.
    second->setEnabled(false);
    e.RunFrame();
    EXPECT_EQ(audio->listenerPose().position, glm::vec3(3, 1, -2));
}

}  // namespace
}  // namespace engine
