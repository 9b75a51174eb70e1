// Player sound on a recording audio back end: step period and volume by stick deflection, the
// noise of each step, steps against a wall, floors by volume, hiding; tapes.
#include "actors/player/actor_player_sound.h"

#include <memory>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_tape_player.h"
#include "actors/player/footstep_id.h"
#include "actors/player/tape_player.h"
#include "ai/monster/actor_caught.h"
#include "ai/navigation/noise.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "player_fixture.h"
#include "world/interactables/story_clue_data_object.h"
#include "world/interactables/story_clue_database.h"

namespace {

using Kind = engine::AudioRecord::Kind;
constexpr const char* kWood = "event:/SFX/Player/Footsteps/Wood";
constexpr const char* kCarpet = "event:/SFX/Player/Footsteps/Carpet";

// Gives the tests a player in free roam whose sounds end up as records in a null back end. A test
// writes input, runs frames and then reads what was started or stopped; noises reach it
// separately, through the static Hear listener.
class PlayerSoundTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        auto audio = std::make_unique<engine::AudioEngine>(std::make_unique<engine::NullAudioBackend>(),
                                                           eng().config().dataDir);
        ASSERT_TRUE(audio->LoadBanks().ok());
        // Taken before the move below, which hands ownership to the engine; audio_ only borrows
        // the object.
        audio_ = audio.get();
        eng().AddSubsystem(std::move(audio));
        // The noise list is static and outlives a test, so leftovers of an earlier one are dropped
        // here.
        noises().clear();
        Noise::noiseEvent().AddListener(&Hear);
        Floor();
        Spawn();
        FreeRoam();
        sound = actor->GetBehaviour<Actor_PlayerSound>();
        ASSERT_NE(sound, nullptr);
        // One frame runs before the records are cleared, so sounds started by spawning or by the
        // change to free roam don't count as the test's own.
        Frames(1);
        backend()->ClearRecords();
    }
    engine::NullAudioBackend* backend() { return audio_->nullBackend(); }
    // Steps heard, by path.
    std::vector<engine::AudioRecord> Steps() {
        // Only Start records with "Footsteps" in the path pass, which fits both kWood and kCarpet.
        // One-shots and stops are left out, so one step gives one entry.
        std::vector<engine::AudioRecord> out;
        for (auto& r : backend()->records())
            if (r.kind == Kind::Start && r.path.find("Footsteps") != std::string::npos) out.push_back(r);
        return out;
    }
    void Stick(glm::vec2 axis, float seconds) {
        // Rounds to whole frames of 1/60 s: 0.7 s gives 42 frames. The axis is written again
        // before each frame, so the deflection holds for the whole stretch.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            system->moveAxis.setAxisRaw(axis);
            Frames(1);
        }
    }
    void Volume(SFXFloorType type, const glm::vec3& centre) {
        // A trigger, so it marks the floor without carrying the player. It is 0.2 m thick: centred
        // at y = -0.05 it spans -0.15 to 0.05 and so sticks out just above the ground at 0.
        auto* box = Box("FloorVolume", centre, {4, 0.2f, 4}, "SFXFloor", true);
        box->gameObject()->AddComponent<FootstepID>()->floorType = type;
    }
    struct HeardNoise {
        glm::vec3 position;
        float radius;
    };
    static std::vector<HeardNoise>& noises() {
        // Hear is a static function without a fixture instance, so what it hears has to be kept in
        // static storage.
        static std::vector<HeardNoise> n;
        return n;
    }
    static void Hear(glm::vec3 p, float r) { noises().push_back({p, r}); }

    engine::AudioEngine* audio_ = nullptr;
    Actor_PlayerSound* sound = nullptr;
};

TEST_F(PlayerSoundTest, StepsFollowTheStick) {
    struct Case {
        const char* name;
        glm::vec2 axis;
        float period, volume;
    } cases[] = {
        {"full deflection", {0, 1}, 0.3f, 1.0f},
        {"light touch, past the dead zone", {0.11f, 0}, 0.7005f, 0.11f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend()->ClearRecords();
        noises().clear();
        // Half a frame beyond 3 s, so that a step due right at the end is less likely to hang on
        // rounding.
        Stick(c.axis, 3.0f + 0.5f / 60.0f);
        auto steps = Steps();
        ASSERT_GE(steps.size(), 2u);
        // Full deflection gives 3 / 0.3, about 10 steps; the light touch gives 3 / 0.7005, about
        // 4.3, so 4 or 5 pass.
        EXPECT_NEAR(steps.size(), 3.0f / c.period, 1.0f);
        // Steps can start only on a frame, so the gap may be off by up to two frames: 0.3 s is 18
        // frames, 0.7005 s is just over 42.
        EXPECT_NEAR(steps[1].time - steps[0].time, c.period, 2.0f / 60.0f);
        EXPECT_NEAR(steps[0].volume, c.volume, 1e-3f);
        // One noise per step. The radius is 2.5 in both rows, so unlike the volume it does not
        // shrink with the deflection.
        ASSERT_EQ(noises().size(), steps.size());
        EXPECT_EQ(noises()[0].radius, 2.5f);
        // Twelve frames at rest part the rows; whatever they record is dropped at the top of the
        // loop.
        Stick({0, 0}, 0.2f);
    }
}

TEST_F(PlayerSoundTest, WalkingIntoAWallStillSteps) {
    // The near face is at z = 0.4, so feet below 0.3 show that the body was held back while the
    // stick stayed pushed. One second at a period of 0.3 s still has to give three steps: they
    // follow the input, not the distance covered.
    Box("Wall", {0, 1, 0.5f}, {10, 2, 0.2f});
    Stick({0, 1}, 1.0f);
    EXPECT_LT(Feet().z, 0.3f);
    EXPECT_GE(Steps().size(), 3u);
}

TEST_F(PlayerSoundTest, FloorsComeFromTheVolumes) {
    Volume(SFXFloorType::carpet, {0, -0.05f, 0});
    // Long enough for two steps at full deflection. The volume reaches 2 m ahead of the start, and
    // the last step is judged, since it was taken after walking inside it.
    Stick({0, 1}, 0.7f);
    auto steps = Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().path, kCarpet);
    // Removed at once, so the next walk finds no volume from its first frame on; the same floor
    // then has to sound like wood.
    engine::Object::DestroyImmediate(engine::GameObject::Find("FloorVolume"));
    backend()->ClearRecords();
    Stick({0, 1}, 0.7f);
    steps = Steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().path, kWood);
}

TEST_F(PlayerSoundTest, HidingSilencesStepsAndBreathesOnlyOnceHidden) {
    auto* hide = actor->GetBehaviour<Actor_Hide>();
    ASSERT_NE(hide, nullptr);
    hide->hideSpeed = 0.25f;
    hide->movementCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    hide->rotationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    auto* spot = Spot("Wardrobe", {0, 0, 3});
    const std::string breathing = sound->playerBreathingSFXString;
    ASSERT_FALSE(breathing.empty());
    auto breaths = [&] { return backend()->RecordsOf(Kind::Start, breathing).size(); };
    // Steps must be heard before hiding, otherwise the silence checked later would prove nothing.
    Stick({0, 1}, 0.5f);
    ASSERT_FALSE(Steps().empty());
    spot->Interact(actor);
    ASSERT_EQ(hide->hidingState(), Actor_Hide::HidingState::Transitioning);
    backend()->ClearRecords();
    // The stick stays pushed all the way in: no step, and no breath before the spot is reached.
    while (hide->hidingState() == Actor_Hide::HidingState::Transitioning && Steps().empty()) {
        EXPECT_EQ(breaths(), 0u);
        Stick({0, 1}, 0.1f);
    }
    // The loop also ends at a first step, and then the state is still Transitioning and this
    // fails. A step in the very last stretch is caught by the empty check below, as the records
    // are not cleared in between.
    ASSERT_EQ(hide->hidingState(), Actor_Hide::HidingState::Hidden);
    Stick({0, 1}, 2.0f);
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(breaths(), 1u);  // one loop, kept while hidden
    hide->Exit();
    Stick({0, 0}, 6.0f);
    EXPECT_EQ(hide->hidingState(), Actor_Hide::HidingState::None);
    // Either way of stopping is accepted, but the two together must come to exactly one.
    EXPECT_EQ(backend()->RecordsOf(Kind::StopFadeOut, breathing).size() +
                  backend()->RecordsOf(Kind::Stop, breathing).size(),
              1u);
}

TEST_F(PlayerSoundTest, PauseCancelsATapeOnceWithItsSound) {
    auto* tapes = actor->GetBehaviour<Actor_TapePlayer>();
    ASSERT_NE(tapes, nullptr);
    auto* clue = eng().assets().Find<StoryClueDataObject>("assets/story_clues/clue_tape.json");
    ASSERT_NE(clue, nullptr);
    // Without a sound there would be nothing to cancel, and the checks below would fail for the
    // wrong reason.
    ASSERT_TRUE(clue->hasSound);
    const std::string cancel = StoryClueDatabase::instance()->cancelTapeSFXString;
    sound->StartTape(clue);
    Frames(1);
    EXPECT_TRUE(TapePlayer::tapeSoundActive());
    // Each pass is a full press and release with a frame for both, so the second pass is a new
    // press. It finds no tape running and must not play the cancel sound again.
    for (int i = 0; i < 2; ++i) {
        system->pause.UpdateButton(true);
        Frames(1);
        system->pause.UpdateButton(false);
        Frames(1);
    }
    EXPECT_FALSE(TapePlayer::tapeSoundActive());
    EXPECT_EQ(backend()->RecordsOf(Kind::OneShot, cancel).size(), 1u);
    EXPECT_GE(backend()->RecordsOf(Kind::StopFadeOut, clue->sound).size() +
                  backend()->RecordsOf(Kind::Stop, clue->sound).size(),
              1u);
}

TEST_F(PlayerSoundTest, ACatchCancelsTheTapeAndNoTapeCancelsSilently) {
    auto* clue = eng().assets().Find<StoryClueDataObject>("assets/story_clues/clue_tape.json");
    const std::string cancel = StoryClueDatabase::instance()->cancelTapeSFXString;
    TapePlayer::CancelTape();  // before any tape
    EXPECT_TRUE(backend()->RecordsOf(Kind::OneShot, cancel).empty());
    sound->StartTape(clue);
    // The event is raised directly and no frame follows, so the tape has to be cancelled inside
    // the call itself.
    actor->GetBehaviour<Actor_Caught>()->playerCaughtStartEvent.Invoke();
    EXPECT_FALSE(TapePlayer::tapeSoundActive());
    EXPECT_EQ(backend()->RecordsOf(Kind::OneShot, cancel).size(), 1u);
}

}  // namespace
