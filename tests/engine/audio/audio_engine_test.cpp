/*
 * Runs the audio engine on a backend that keeps its calls as records and its sounds as a table of
 * voices, and checks both. The fixture loads a small bank; tests play events by path, change
 * volumes, parameters or positions, and move time on with Update. Gains are read after at least
 * one update, and a released instance goes away once its sound has ended. The last two tests look
 * at the project's own banks and sound files instead.
 */
#include "engine/audio/audio_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

using Kind = AudioRecord::Kind;

// The gain curve of Loop is the straight line from (0, 0) to (1, 1), so the value of
// Monster_Distance is itself the gain, 0.25 by default. Loop has a fade of half a second, and the
// second layer of Music plays at half gain.
const char* kBank = R"({
  "buses": {"bus:/SFX": {"volume": 1}, "bus:/Music": {}},
  "vcas": {"vca:/SFX": {}, "vca:/Music": {}},
  "events": {
    "event:/Test/Click": {"sounds": ["sounds/sfx/ui/click.wav"], "vcas": ["vca:/SFX"], "bus": "bus:/SFX"},
    "event:/Test/Loop": {"sounds": ["sounds/sfx/world/alarm_loop.wav"], "loop": true, "fadeOut": 0.5,
                         "vcas": ["vca:/SFX"], "bus": "bus:/SFX",
                         "parameters": [{"name": "Monster_Distance", "min": 0, "max": 1, "default": 0.25}],
                         "modulations": [{"parameter": "Monster_Distance", "target": "gain",
                                          "curve": {"keys": [[0, 0, 1, 1], [1, 1, 1, 1]]}}]},
    "event:/Test/Loop3D": {"sounds": ["sounds/sfx/world/alarm_loop.wav"], "loop": true, "3d": true,
                           "minDistance": 2, "maxDistance": 20, "rolloff": "inverse", "vcas": ["vca:/SFX"]},
    "event:/Test/Music": {"layers": [{"name": "a", "sounds": ["sounds/music/game_drone.wav"]},
                                     {"name": "b", "sounds": ["sounds/music/game_ground.wav"], "gain": 0.5}],
                          "loop": true, "vcas": ["vca:/Music"], "bus": "bus:/Music"}
  }
})";

class AudioEngineTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This engine is separate from engine_ and moves on when a test calls Update, so the tests
        // decide how much time passes.
        audio_ =
            std::make_unique<AudioEngine>(std::make_unique<NullAudioBackend>(), quarb_test::SourceData(), 7);
        auto bank = ParseJson(kBank, "test bank");
        EXPECT_TRUE(bank.ok());
        auto s = audio_->LoadBank(*bank, "test bank");
        EXPECT_TRUE(s.ok()) << s.error();
    }
    NullAudioBackend& null() { return *audio_->nullBackend(); }
    // Steps until the sum of the steps reaches the given time, so it may run over by part of a
    // step: Run(0.01f) makes one step of 1/60 s and Run(0.02f) two.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt)
            audio_->Update(dt);
    }

    void TearDown() override {
        audio_.reset();
        EngineTest::TearDown();
    }

    std::unique_ptr<AudioEngine> audio_;
};

TEST_F(AudioEngineTest, RecordsOneShotStartParameterFadeOutAndRelease) {
    audio_->PlayOneShot("event:/Test/Click", {1, 2, 3});
    auto one = null().RecordsOf(Kind::OneShot);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].path, "event:/Test/Click");
    EXPECT_EQ(one[0].position, glm::vec3(1, 2, 3));

    auto loop = audio_->CreateInstance("event:/Test/Loop");
    ASSERT_TRUE(loop.isValid());
    loop.SetVolume(0.8f);
    loop.Start();
    auto start = null().RecordsOf(Kind::Start, "event:/Test/Loop");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_FLOAT_EQ(start[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(start[0].parameters.at("Monster_Distance"), 0.25f);

    EXPECT_TRUE(loop.SetParameterByName("Monster_Distance", 0.9f));
    auto param = null().RecordsOf(Kind::SetParameter);
    ASSERT_EQ(param.size(), 1u);
    EXPECT_EQ(param[0].parameter, "Monster_Distance");
    EXPECT_FLOAT_EQ(param[0].value, 0.9f);

    Run(0.1f);
    EXPECT_EQ(loop.playbackState(), AudioPlaybackState::Playing);
    loop.Stop(AudioStopMode::AllowFadeOut);
    EXPECT_EQ(null().RecordsOf(Kind::StopFadeOut).size(), 1u);
    EXPECT_EQ(loop.playbackState(), AudioPlaybackState::Stopping);
    // Release during a fade gives up the instance but does not cut it: the handle stays valid
    // until the 0.5 s fade is over, which the 0.6 s below cover.
    loop.Release();
    EXPECT_EQ(null().RecordsOf(Kind::Release, "event:/Test/Loop").size(), 1u);
    EXPECT_TRUE(loop.isValid());  // still fading
    Run(0.6f);
    EXPECT_FALSE(loop.isValid());
    EXPECT_TRUE(null().voices().empty());
}

// A loop started once and released plays its sound through and is freed; started again with
// Start it loops as before.
TEST_F(AudioEngineTest, ALoopStartedOnceEndsAfterOnePassAndIsFreed) {
    auto once = audio_->CreateInstance("event:/Test/Loop");
    // Overrides the loop flag of the event, so the voice runs through once.
    once.StartOnce();
    once.Release();
    ASSERT_EQ(null().voices().size(), 1u);
    const auto& voice = null().voices().begin()->second;
    EXPECT_FALSE(voice.params.loop);
    // The length is read before Run begins. That matters, because voice refers into the table and
    // its entry is removed while Run is going.
    Run(null().SoundLength(voice.sound) + 0.1f);
    EXPECT_FALSE(once.isValid());
    EXPECT_EQ(audio_->liveInstanceCount(), 0u);

    auto loop = audio_->CreateInstance("event:/Test/Loop");
    loop.StartOnce();
    // Start replaces the voice that StartOnce made instead of adding a second one, hence the
    // single voice with its loop flag set.
    loop.Start();
    ASSERT_EQ(null().voices().size(), 1u);
    EXPECT_TRUE(null().voices().begin()->second.params.loop);
    Run(null().SoundLength(null().voices().begin()->second.sound) + 0.1f);
    EXPECT_EQ(loop.playbackState(), AudioPlaybackState::Playing);
}

TEST_F(AudioEngineTest, ParametersAreClampedAndUnknownNamesRefused) {
    auto loop = audio_->CreateInstance("event:/Test/Loop");
    EXPECT_TRUE(loop.HasParameter("Monster_Distance"));
    EXPECT_FALSE(loop.HasParameter("Floor_Ground"));
    EXPECT_FALSE(loop.SetParameterByName("Floor_Ground", 1.0f));
    // 7 is above the maximum of 1: the call succeeds and the clamped value is stored. An unknown
    // name, in contrast, returns false.
    EXPECT_TRUE(loop.SetParameterByName("Monster_Distance", 7.0f));
    float v = 0;
    EXPECT_TRUE(loop.GetParameterByName("Monster_Distance", v));
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(AudioEngineTest, ParameterCurveDrivesGain) {
    auto loop = audio_->CreateInstance("event:/Test/Loop");
    loop.Start();
    loop.SetParameterByName("Monster_Distance", 1.0f);
    Run(0.05f);
    float loud = loop.audibility();
    // The curve gives 0.2 for 0.2 and 1 for 1, so the loop drops to a fifth of the loud value.
    // Comparing the two avoids relying on the absolute level.
    loop.SetParameterByName("Monster_Distance", 0.2f);
    Run(0.05f);
    EXPECT_NEAR(loop.audibility(), loud * 0.2f, 1e-4f);
}

TEST_F(AudioEngineTest, VcaVolumeScalesOneShotsAndInstances) {
    auto loop = audio_->CreateInstance("event:/Test/Loop");
    // At the default of 0.25 the curve would lower the gain as well; at 1 it leaves the VCA as the
    // thing that changes.
    loop.SetParameterByName("Monster_Distance", 1.0f);
    loop.Start();
    Run(0.05f);
    float full = loop.audibility();
    ASSERT_GT(full, 0.0f);
    audio_->PlayOneShot("event:/Test/Click", {});
    // One step of 1/60 s is enough to refresh the gains, and short enough that the 0.08 s click is
    // still playing when its gain is read again after the VCA change.
    Run(0.01f);
    ASSERT_EQ(null().voices().size(), 2u);
    float oneShotFull = 0;
    for (auto& [id, v] : null().voices())
        if (!v.params.loop) oneShotFull = v.params.gain;

    EXPECT_TRUE(audio_->SetVcaVolume("vca:/SFX", 0.25f));
    EXPECT_EQ(null().RecordsOf(Kind::SetVca, "vca:/SFX").size(), 1u);
    Run(0.01f);
    EXPECT_NEAR(loop.audibility(), full * 0.25f, 1e-5f);
    for (auto& [id, v] : null().voices())
        if (!v.params.loop) {
            EXPECT_NEAR(v.params.gain, oneShotFull * 0.25f, 1e-5f);
        }

    audio_->SetVcaVolume("vca:/Music", 0.0f);  // another group leaves SFX alone
    Run(0.01f);
    EXPECT_NEAR(loop.audibility(), full * 0.25f, 1e-5f);
    EXPECT_FALSE(audio_->SetVcaVolume("vca:/Nothing", 1.0f));
}

struct DistanceCase {
    const char* rolloff;
    float distance;
    float expected;
};

TEST_F(AudioEngineTest, ThreeDInstanceIsQuieterFarAway) {
    // Inverse gives minimum over distance: 2 / 8 = 0.25, held at 1 below the minimum and at 2 / 20
    // = 0.1 beyond the maximum. Linear falls from 1 to 0 between the two, (20 - 11) / 18 = 0.5,
    // and linearSquare squares that to 0.25. Off ignores the distance.
    const DistanceCase cases[] = {
        {"inverse", 1.0f, 1.0f},        {"inverse", 2.0f, 1.0f}, {"inverse", 8.0f, 0.25f},
        {"inverse", 40.0f, 0.1f},       {"linear", 11.0f, 0.5f}, {"linear", 30.0f, 0.0f},
        {"linearSquare", 11.0f, 0.25f}, {"off", 100.0f, 1.0f},
    };
    for (auto& c : cases) {
        // Each case gets an event path of its own, made from the rolloff and the distance, as the
        // banks load into the same engine one after the other.
        auto bank =
            ParseJson(std::string(R"({"events": {"event:/D/)") + c.rolloff + std::to_string(c.distance) +
                          R"(": {"sounds": ["sounds/sfx/world/alarm_loop.wav"], "loop": true, "3d": true,
                   "minDistance": 2, "maxDistance": 20, "rolloff": ")" +
                          c.rolloff + R"("}}})",
                      "case");
        ASSERT_TRUE(bank.ok());
        ASSERT_TRUE(audio_->LoadBank(*bank, "case").ok());
        auto inst = audio_->CreateInstance(std::string("event:/D/") + c.rolloff + std::to_string(c.distance));
        AudioListenerPose pose;
        // Away from the origin, so a gain computed from the world position instead of the distance
        // to the listener would show.
        pose.position = {5, 0, 5};
        audio_->SetListenerPose(pose);
        audio_->LateFrame();
        inst.Set3DPosition(pose.position + glm::vec3(0, 0, c.distance));
        inst.Start();
        Run(0.02f);
        EXPECT_NEAR(inst.audibility(), c.expected, 1e-4f) << c.rolloff << " at " << c.distance;
        // Stops at once, so the voice does not remain in the table for the checks after the loop.
        inst.Stop(AudioStopMode::Immediate);
        inst.Release();
    }
    // The voice carries the position for panning.
    auto near = audio_->CreateInstance("event:/Test/Loop3D");
    // The listener is still at (5, 0, 5) from the last case, which puts the two at distances 1 and
    // 20: full gain against 0.1.
    near.Set3DPosition({5, 0, 6});
    near.Start();
    auto far = audio_->CreateInstance("event:/Test/Loop3D");
    far.Set3DPosition({5, 0, 25});
    far.Start();
    Run(0.02f);
    EXPECT_GT(near.audibility(), far.audibility());
    bool found = false;
    for (auto& [id, v] : null().voices())
        if (v.params.spatial && v.params.position == glm::vec3(5, 0, 25)) found = true;
    EXPECT_TRUE(found);
}

TEST_F(AudioEngineTest, UnknownEventPlaysNothingAndLogsOnce) {
    Log::StartCapture();
    audio_->PlayOneShot("event:/Nope", {});
    audio_->PlayOneShot("event:/Nope", {});
    auto inst = audio_->CreateInstance("event:/Nope");
    EXPECT_FALSE(inst.isValid());
    inst.Start();  // harmless on an invalid handle
    inst.SetVolume(1.0f);
    EXPECT_EQ(Log::CapturedCount("event:/Nope"), 1);
    Log::StopCapture();
    EXPECT_TRUE(null().records().empty());
    EXPECT_TRUE(null().voices().empty());
}

TEST_F(AudioEngineTest, OneShotEndsWithItsSoundAndIsFreed) {
    audio_->PlayOneShot("event:/Test/Click", {});
    Run(0.01f);
    // A one-shot counts as a live instance although the test holds no handle to it; it is freed by
    // itself when the sound ends.
    EXPECT_EQ(audio_->liveInstanceCount(), 1u);
    Run(0.2f);  // the click is 0.08 s long
    EXPECT_EQ(audio_->liveInstanceCount(), 0u);
}

TEST_F(AudioEngineTest, StoppedNonReleasedInstanceStaysUsable) {
    auto inst = audio_->CreateInstance("event:/Test/Click");
    inst.Start();
    Run(0.3f);
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Stopped);
    // Without Release the instance outlives its sound and can be started again.
    EXPECT_TRUE(inst.isValid());
    inst.Start();
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Playing);
    EXPECT_EQ(null().RecordsOf(Kind::Start).size(), 2u);
}

TEST_F(AudioEngineTest, ImmediateStopCutsTheFade) {
    auto inst = audio_->CreateInstance("event:/Test/Loop");
    inst.Start();
    Run(0.05f);
    inst.Stop(AudioStopMode::Immediate);
    // The event has a fade of 0.5 s, yet the state and the voice table change at once, with no
    // update in between.
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Stopped);
    EXPECT_EQ(null().RecordsOf(Kind::Stop).size(), 1u);
    EXPECT_TRUE(null().voices().empty());
}

TEST_F(AudioEngineTest, LayersPlayTogetherWithTheirGains) {
    auto inst = audio_->CreateInstance("event:/Test/Music");
    inst.Start();
    Run(0.02f);
    ASSERT_EQ(null().voices().size(), 2u);
    std::vector<float> gains;
    for (auto& [id, v] : null().voices())
        gains.push_back(v.params.gain);
    // Needs the voices to come in layer order, a before b, because b is the one with gain 0.5.
    EXPECT_NEAR(gains[1], gains[0] * 0.5f, 1e-5f);
}

TEST_F(AudioEngineTest, BankErrorsNameTheFileAndThePath) {
    auto bank = ParseJson(R"({"events": {"event:/Bad": {"sounds": ["sounds/none.wav"], "rolloff": "loud",
                                          "vcas": ["vca:/Missing"], "volume": "high"}}})",
                          "x");
    ASSERT_TRUE(bank.ok());
    auto s = audio_->LoadBank(*bank, "audio/banks/bad.json");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("audio/banks/bad.json"), std::string::npos);
    EXPECT_NE(s.error().find("/events/event:/Bad/volume"), std::string::npos) << s.error();
    // Without the wrongly typed volume the other faults are reported, three in one error text. The
    // plain sounds list shows up as layers/0, since an event without layers is treated as having
    // one.
    auto again = ParseJson(R"({"events": {"event:/Bad2": {"sounds": ["sounds/none.wav"], "rolloff": "loud",
                                           "vcas": ["vca:/Missing"]}}})",
                           "x");
    s = audio_->LoadBank(*again, "audio/banks/bad.json");
    ASSERT_FALSE(s.ok());
    EXPECT_NE(s.error().find("/events/event:/Bad2/rolloff"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find("/events/event:/Bad2/vcas/0"), std::string::npos) << s.error();
    EXPECT_NE(s.error().find("/events/event:/Bad2/layers/0/sounds/0"), std::string::npos) << s.error();
    // The event still exists and plays silently.
    auto inst = audio_->CreateInstance("event:/Bad2");
    EXPECT_TRUE(inst.isValid());
    inst.Start();
    Run(0.05f);
    EXPECT_EQ(inst.playbackState(), AudioPlaybackState::Stopped);
}

TEST(AudioProjectBanks, LoadCleanlyWithTheGameEvents) {
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig());
    AudioEngine audio(std::make_unique<NullAudioBackend>(), quarb_test::SourceData());
    auto s = audio.LoadBanks();
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(audio.HasVca("vca:/SFX"));
    EXPECT_TRUE(audio.HasVca("vca:/Music"));
    for (const char* path :
         {"event:/Music/Game", "event:/Music/Pursuit", "event:/SFX/Monster/Walk", "event:/SFX/Family/Walk"}) {
        auto* d = audio.FindEvent(path);
        ASSERT_NE(d, nullptr) << path;
        EXPECT_GE(d->FindParameter("Monster_Distance"), 0) << path;
    }
    for (const char* path : {"event:/SFX/Player/Footsteps/Wood",
                             "event:/SFX/Player/Footsteps/Carpet",
                             "event:/SFX/Player/Footsteps/Tile",
                             "event:/SFX/Player/Footsteps/Concrete",
                             "event:/SFX/Player/Breathing",
                             "event:/SFX/Multitool/Vacuum/Loop",
                             "event:/SFX/Monster/Roar",
                             "event:/SFX/Monster/Growl",
                             "event:/SFX/Monster/EatPlayer",
                             "event:/SFX/Family/Scream",
                             "event:/SFX/Family/Pant",
                             "event:/SFX/World/Door/Open",
                             "event:/SFX/World/Keypad/Beep",
                             "event:/SFX/World/Alarm",
                             "event:/SFX/World/Lock/Sparks",
                             "event:/SFX/World/WireBox/Cut",
                             "event:/SFX/World/Hammer/Hit",
                             "event:/UI/Click",
                             "event:/Music/Menu",
                             "event:/Ambience/House"})
        EXPECT_TRUE(audio.HasEvent(path)) << path;
    // Rules for the project's banks: an event has exactly one VCA, music events use vca:/Music and
    // the rest vca:/SFX, and each sound has an id of 0 or more.
    for (auto& p : audio.EventPaths()) {
        auto* d = audio.FindEvent(p);
        bool music = p.rfind("event:/Music/", 0) == 0;
        // Has to stop the test on failure, as the next line reads element 0.
        ASSERT_EQ(d->vcas.size(), 1u) << p;
        EXPECT_EQ(d->vcas[0], music ? "vca:/Music" : "vca:/SFX") << p;
        for (auto& layer : d->layers)
            for (int id : layer.soundIds)
                EXPECT_GE(id, 0) << p;
    }
}

TEST(AudioProjectSounds, StayWithinTheirBudget) {
    uintmax_t total = 0;
    // Counts the bytes of regular files of every kind under data/audio, subfolders included; the
    // total must stay below 4 MiB, 4194304 bytes.
    for (auto& f : std::filesystem::recursive_directory_iterator(QUARB_SOURCE_DIR "/data/audio"))
        if (f.is_regular_file()) total += f.file_size();
    EXPECT_LT(total, 4u * 1024u * 1024u);
}

}  // namespace
}  // namespace engine
