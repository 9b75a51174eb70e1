/*
 * Runs the OpenAL back end first on its own, then under an AudioEngine. The first test plays a
 * loaded sound as a spatial voice and reads the source's state back through OpenAL itself; the
 * second follows an event instance from start to stop. Both skip when the back end cannot be
 * created.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/core/engine.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// ctest runs with ALSOFT_DRIVERS=null: OpenAL Soft opens its null device, which mixes nothing.
TEST(OpenALAudioBackend, PlaysVoicesOnTheNullDevice) {
    auto backend = OpenALAudioBackend::Create();
    if (!backend) GTEST_SKIP() << backend.error();
    auto& b = **backend;
    auto sound = b.LoadSound(QUARB_SOURCE_DIR "/data/audio/sounds/sfx/world/alarm_loop.wav");
    ASSERT_TRUE(sound.ok()) << sound.error();
    EXPECT_NEAR(b.SoundLength(*sound), 1.2f, 0.05f);
    EXPECT_FALSE(b.LoadSound(QUARB_SOURCE_DIR "/data/audio/none.wav").ok());

    AudioVoiceParams p;
    p.gain = 0.3f;
    p.loop = true;
    p.spatial = true;
    // z is not zero, so a missing change of sign would show: 3 goes in and -3 must come out.
    p.position = {1, 2, 3};
    AudioVoiceId v = b.PlayVoice(*sound, p);
    ASSERT_NE(v, 0u);
    EXPECT_TRUE(b.VoicePlaying(v));
    unsigned src = b.SourceOf(v);
    float gain = 0, pos[3] = {};
    alGetSourcef(src, AL_GAIN, &gain);
    alGetSourcefv(src, AL_POSITION, pos);
    EXPECT_FLOAT_EQ(gain, 0.3f);
    EXPECT_FLOAT_EQ(pos[2], -3.0f);  // OpenAL looks down -Z
    b.StopVoice(v);
    EXPECT_FALSE(b.VoicePlaying(v));
}

TEST(OpenALAudioBackend, DrivesTheEngineThroughABank) {
    auto backend = OpenALAudioBackend::Create();
    if (!backend) GTEST_SKIP() << backend.error();
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig());
    // The back end is moved from here, so backend must not be used afterwards. Declared after
    // engine, audio is destroyed before it.
    AudioEngine audio(std::move(*backend), quarb_test::SourceData());
    ASSERT_TRUE(audio.LoadBanks().ok());
    EXPECT_EQ(audio.nullBackend(), nullptr);
    auto inst = audio.CreateInstance("event:/Music/Menu");
    inst.Start();
    audio.Update(0.1f);
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Playing);
    EXPECT_GT(inst.audibility(), 0.0f);
    inst.Stop(AudioStopMode::Immediate);
    // Even an immediate stop is checked only after the next update.
    audio.Update(0.1f);
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Stopped);
}

}  // namespace
}  // namespace engine
