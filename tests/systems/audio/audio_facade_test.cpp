/*
 * Checks the FMOD facade and the volume settings against a null backend, which records what it was
 * asked to play or stop. Calls go through FMODEventManager, FMOD_EventInstance or Volume to the
 * AudioEngine; the tests then read the backend's records, the registry or the VCA volumes. Time
 * passes when a test runs frames, so fades and delays need Seconds or RunFrame before their result
 * shows.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_event_emitter.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "support/engine_fixture.h"
#include "systems/audio/fmod_event_instance.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/audio/unique_id.h"
#include "systems/audio/volume.h"

namespace {

using engine::AudioRecord;
using Kind = engine::AudioRecord::Kind;

class AudioFacadeTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto audio = std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioBackend>(),
                                                           quarb_test::SourceData());
        EXPECT_TRUE(audio->LoadBanks().ok());
        // The raw pointer is taken before the move; from then on the engine owns the audio and the
        // fixture borrows it.
        audio_ = audio.get();
        engine_->AddSubsystem(std::move(audio));
        engine_->RunFrame();
    }
    engine::NullAudioBackend& null() { return *audio_->nullBackend(); }
    // Turns seconds into frames at 60 a second, so 0.3 is 18. Rounding keeps a product just below
    // a whole number from losing a frame.
    void Seconds(float s) { engine_->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }

    engine::AudioEngine* audio_;
};

TEST_F(AudioFacadeTest, OneShotsAtTheObjectOrTheOrigin) {
    // An empty path is ignored and leaves no record.
    FMODEventManager::PlayOneShot("");
    EXPECT_TRUE(null().records().empty());
    auto* go = engine::GameObject::Create("Door");
    go->transform()->setPosition({1, 0, 4});
    FMODEventManager::PlayOneShot("event:/SFX/World/Door/Open", go);
    FMODEventManager::PlayOneShot("event:/UI/Click");
    auto shots = null().RecordsOf(Kind::OneShot);
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].position, glm::vec3(1, 0, 4));
    EXPECT_EQ(shots[1].position, glm::vec3(0, 0, 0));
}

TEST_F(AudioFacadeTest, LoopsStartAndStopWithAFade) {
    auto loop = FMODEventManager::StartLoop("event:/SFX/World/Alarm");
    EXPECT_EQ(loop.playbackState(), engine::AudioPlaybackState::Playing);
    FMODEventManager::StopLoop(loop);
    // Stop and release are recorded at once, but the fade takes time, so the handle is checked
    // after a further second, when the instance is gone.
    EXPECT_EQ(null().RecordsOf(Kind::StopFadeOut).size(), 1u);
    EXPECT_EQ(null().RecordsOf(Kind::Release).size(), 1u);
    Seconds(1.0f);
    EXPECT_FALSE(loop.isValid());
    EXPECT_FALSE(FMODEventManager::StartLoop("").isValid());
}

TEST_F(AudioFacadeTest, RegistryKeepsSetsPerPath) {
    auto a = audio_->CreateInstance("event:/SFX/World/Alarm");
    auto b = audio_->CreateInstance("event:/SFX/World/Alarm");
    FMODEventManager::RegisterEvent("event:/SFX/World/Alarm", a);
    // The second registration of `a` adds nothing, so three calls leave two instances.
    FMODEventManager::RegisterEvent("event:/SFX/World/Alarm", a);
    FMODEventManager::RegisterEvent("event:/SFX/World/Alarm", b);
    EXPECT_EQ(FMODEventManager::GetEventInstances("event:/SFX/World/Alarm").size(), 2u);
    FMODEventManager::DeregisterEvent("event:/SFX/World/Alarm", a);
    FMODEventManager::DeregisterEvent("event:/SFX/World/Alarm", b);
    FMODEventManager::DeregisterEvent("event:/Nothing", b);
    EXPECT_TRUE(FMODEventManager::GetEventInstances("event:/SFX/World/Alarm").empty());
}

engine::GameObject* Emitter(const char* path, float delay) {
    auto* go = engine::GameObject::Create("Ambience");
    go->AddComponent<engine::AudioEventEmitter>()->setEventPath(path);
    auto* inst = go->AddComponent<FMOD_EventInstance>();
    // The delay is set through Serialize, before a frame runs, so that it already holds when the
    // component first counts time.
    engine::Json j = {{"_initializeAfterSeconds", delay}};
    std::vector<std::string> errors;
    engine::Archive a(j, "test", "", nullptr, &errors);
    inst->Serialize(a);
    EXPECT_TRUE(errors.empty());
    return go;
}

TEST_F(AudioFacadeTest, EventInstanceStartsAfterItsDelayAndStopsWhenDestroyed) {
    auto* go = Emitter("event:/Ambience/House", 0.5f);
    // Frame 18 is before the half-second mark and frame 36 after it, so the start must fall within
    // the second wait.
    Seconds(0.3f);
    EXPECT_TRUE(null().RecordsOf(Kind::Start).empty());
    Seconds(0.3f);
    ASSERT_EQ(null().RecordsOf(Kind::Start, "event:/Ambience/House").size(), 1u);
    auto* comp = go->GetComponent<FMOD_EventInstance>();
    EXPECT_EQ(FMODEventManager::GetEventInstances("event:/Ambience/House").count(comp->eventInstance()), 1u);
    // Destroy takes effect by the end of the next frame: the instance is then stopped with a fade,
    // released and taken out of the registry.
    engine::Object::Destroy(go);
    engine_->RunFrame();
    EXPECT_EQ(null().RecordsOf(Kind::StopFadeOut, "event:/Ambience/House").size(), 1u);
    EXPECT_EQ(null().RecordsOf(Kind::Release, "event:/Ambience/House").size(), 1u);
    EXPECT_TRUE(FMODEventManager::GetEventInstances("event:/Ambience/House").empty());
}

TEST_F(AudioFacadeTest, EventInstanceDestroyedBeforeItsDelayStartsNothing) {
    auto* go = Emitter("event:/Ambience/House", 1.0f);
    Seconds(0.5f);
    engine::Object::Destroy(go);
    // This runs on to 1.5 seconds, past the one-second delay, to catch a start that was still
    // pending.
    Seconds(1.0f);
    EXPECT_TRUE(null().RecordsOf(Kind::Start).empty());
    EXPECT_EQ(audio_->liveInstanceCount(), 0u);
    EXPECT_TRUE(FMODEventManager::GetEventInstances("event:/Ambience/House").empty());
}

TEST_F(AudioFacadeTest, VolumeSetsTheVcas) {
    EXPECT_EQ(Volume::CategoryToVCAPath(Volume::VolumeCategory::SFX), "vca:/SFX");
    EXPECT_EQ(Volume::CategoryToVCAPath(Volume::VolumeCategory::Music), "vca:/Music");
    // A value outside the known categories gives an empty path, which leaves SetVolume without a
    // VCA to change.
    EXPECT_EQ(Volume::CategoryToVCAPath(static_cast<Volume::VolumeCategory>(5)), "");
    Volume::SetVolume(Volume::VolumeCategory::Music, 0.3f);
    // Volumes above 1 are clamped, so 1.7 is read back as 1.0.
    Volume::SetVolume(Volume::VolumeCategory::SFX, 1.7f);
    EXPECT_FLOAT_EQ(audio_->vcaVolume("vca:/Music"), 0.3f);
    EXPECT_FLOAT_EQ(audio_->vcaVolume("vca:/SFX"), 1.0f);
    Volume::SetVolume(static_cast<Volume::VolumeCategory>(5), 0.0f);  // nothing to set
    EXPECT_FLOAT_EQ(audio_->vcaVolume("vca:/SFX"), 1.0f);
}

TEST_F(AudioFacadeTest, UniqueIdMapStartsEmpty) {
    EXPECT_TRUE(UniqueId::uniqueIds().empty());
}

}  // namespace
