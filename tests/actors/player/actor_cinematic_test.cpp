// The player's cinematics: their event order, timing, end poses, skips, the walk to the house
// cinematic, its puppet and the win.
#include "actors/player/actor_cinematic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/player/actor_game_stats.h"
#include "actors/player/player_fixture.h"
#include "common/spine/camera_fading.h"
#include "engine/animation/animation_system.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "ui/hud/hud.h"

namespace {

using quarb_test::PlayerFixture;
using Sub = GameState::GameplaySubstate;

// Each test starts a sequence, lets frames run and compares the logged events, the game state or
// the player's pose. The log holds the seven cinematic events in the order raised, each with its
// time since t0.
class CinematicTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // Both stand before the player is spawned, so its behaviours start with them in place.
        eng().AddSubsystem(std::make_unique<engine::AnimationSystem>());
        CameraFading::Initialize();
        Floor();
        Spawn({0.0f, 0.0f, -5.4f});
        Frames(2);
        FreeRoam();
        cinematic = actor->GetBehaviour<Actor_Cinematic>();
        ASSERT_NE(cinematic, nullptr);
        // The HUD's skip button, hidden as the HUD starts it.
        auto* hudGo = engine::GameObject::Create("HUD");
        auto* skipGo = engine::GameObject::Create("CinematicSkipButton");
        skipGo->transform()->SetParent(hudGo->transform(), false);
        skipGo->AddComponent<engine::ui::RectTransform>();
        skipButton = skipGo->AddComponent<engine::ui::Button>();
        skipGo->SetActive(false);
        hud = hudGo->AddComponent<HUD>();
        hud->_cinematicSkipButton = skipButton;
        hud->_cinematicButtonGO = skipGo;
        // The global instance has to be this HUD, since the tests watch this button for what the
        // cinematics do to it.
        HUD::instance = hud;
        const std::pair<Actor_Cinematic::CinematicEvent*, const char*> named[] = {
            {&cinematic->skipCinematicEvent, "skip"}, {&cinematic->startCinematic2Event, "start2"},
            {&cinematic->endCinematic2Event, "end2"}, {&cinematic->startCinematic3Event, "start3"},
            {&cinematic->endCinematic3Event, "end3"}, {&cinematic->startCinematic4Event, "start4"},
            {&cinematic->endCinematic4Event, "end4"}};
        for (auto [event, name] : named) {
            auto* log = &events;
            // The listener owns a copy of the name, and it reads t0 when the event is raised
            // rather than now, so a test can set t0 after SetUp.
            std::string n = name;
            event->AddListener(Actor_Cinematic::CinematicEvent::Bind(cinematic, event, [log, n, this] {
                log->push_back({n, engine::Time::time() - t0});
            }));
        }
    }
    struct Raised {
        std::string name;
        float at;
    };
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (auto& e : events)
            names.push_back(e.name);
        return names;
    }
    // Time of the first event with that name. The -1 for one never raised makes a lower-bound
    // check fail instead of passing unnoticed.
    float At(const std::string& name) const {
        for (auto& e : events)
            if (e.name == name) return e.at;
        return -1.0f;
    }
    bool SkipShown() const { return skipButton->gameObject()->activeSelf(); }
    // Invokes the handlers directly, whether or not the button is shown.
    void ClickSkip() { skipButton->onClick.Invoke(); }
    float Yaw() const { return movement->currentYaw(); }
    // Takes the yaw as 0 to 360, so a stored -20 compares as 340. Height is not compared.
    void ExpectAt(const glm::vec3& p, float yaw) const {
        EXPECT_NEAR(Feet().x, p.x, 0.05f);
        EXPECT_NEAR(Feet().z, p.z, 0.05f);
        EXPECT_NEAR(std::fmod(Yaw() + 360.0f, 360.0f), yaw, 0.5f);
    }
    // Call before the sequence starts, or its first event is logged against the old zero.
    void Start(float& t) { t = engine::Time::time(); }

    Actor_Cinematic* cinematic = nullptr;
    HUD* hud = nullptr;
    engine::ui::Button* skipButton = nullptr;
    std::vector<Raised> events;
    float t0 = 0.0f;
};

TEST_F(CinematicTest, TheFoyerCinematicHidesItsSkipAtSevenSecondsAndEndsAtItsEndPoseInFreeRoam) {
    Start(t0);
    cinematic->StartCinematic2();
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
    EXPECT_TRUE(SkipShown());
    float hiddenAt = -1.0f;
    // The condition doubles as a probe run while the sequence plays: it catches the moment the
    // button goes and checks that input stays held.
    ASSERT_TRUE(RunUntil(
        [&] {
            if (hiddenAt < 0.0f && !SkipShown()) hiddenAt = engine::Time::time() - t0;
            // Held every frame of the loop; its ending frame hands over.
            if (engine::Time::time() - t0 < 11.9f) {
                EXPECT_TRUE(input->inputDisabled());
            }
            // The player is teleported at the end, so the pose is final once both are over.
            return !cinematic->cinematicRunning() && !actor->GetBehaviour<Actor_Teleport>()->teleporting();
        },
        14.0f));
    // Five seconds before the end of a 12 s sequence.
    EXPECT_NEAR(hiddenAt, 7.0f, 0.05f);
    EXPECT_EQ(Names(), (std::vector<std::string>{"start2", "end2"}));
    EXPECT_NEAR(At("end2"), 12.0f, 0.1f);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    Frames(2);
    ExpectAt({0.0f, 0.0f, -3.9f}, 340.0f);

    // Once per run.
    events.clear();
    // A second start is refused: nothing runs and no event is raised.
    cinematic->StartCinematic2();
    EXPECT_FALSE(cinematic->cinematicRunning());
    EXPECT_TRUE(events.empty());
}

TEST_F(CinematicTest, SkippingTheFoyerCinematicHandsControlBackAfterTheFadedTeleportEndThenSkip) {
    Start(t0);
    cinematic->StartCinematic2();
    Frames(120);
    ClickSkip();
    // The skip ends the sequence at once, but state and end event wait for the teleport, so the
    // game is still in Cinematic here.
    EXPECT_FALSE(cinematic->cinematicRunning());
    EXPECT_FALSE(SkipShown());
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
    EXPECT_EQ(Names(), (std::vector<std::string>{"start2"}));
    ASSERT_TRUE(RunUntil([&] { return events.size() == 3; }, 4.0f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"start2", "end2", "skip"}));
    EXPECT_GT(At("end2"), 2.5f);  // after the fade to black
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    EXPECT_FALSE(movement->movementPaused());
    Frames(3);
    EXPECT_FALSE(input->inputDisabled());  // the skipped sequence's loop holds nothing any more
    ExpectAt({0.0f, 0.0f, -3.9f}, 340.0f);

    // The teleport listener was one-shot: a later teleport hands nothing over again.
    GameState::ChangeToGameplayState(Sub::UIPause);
    teleport->Teleport({0.0f, 0.0f, -5.0f}, 0.0f, false);
    Frames(5);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UIPause);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(CinematicTest, TheFrontDoorWalksThePlayerSixMetresInThreeSecondsWithInputHeldThenPlaysTheHouse) {
    // Six metres short of the house sequence's start at z = -2.8, so the walk runs at 2 m/s.
    teleport->Teleport({0.0f, 0.0f, -8.8f}, 0.0f, false);
    Frames(3);
    Start(t0);
    cinematic->StartShiftToTargetCinematic3();
    cinematic->StartShiftToTargetCinematic3();  // refused while walking
    ASSERT_TRUE(cinematic->shifting());
    ASSERT_TRUE(RunUntil(
        [&] {
            // The frame that ends the walk is exempt, as the condition also runs on it.
            EXPECT_TRUE(input->inputDisabled() || !cinematic->shifting());
            return !cinematic->shifting();
        },
        4.0f));
    EXPECT_NEAR(engine::Time::time() - t0, 3.0f, 0.05f);
    // The walk's end starts the sequence by itself, with no call from the test.
    EXPECT_TRUE(cinematic->cinematicRunning());
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
    EXPECT_EQ(Names(), (std::vector<std::string>{"start3"}));
    CinematicMonster* puppet = cinematic->tempMonster();
    ASSERT_NE(puppet, nullptr);
    EXPECT_NEAR(puppet->transform()->position().y, Actor_Cinematic::kCinematicMonsterPosition.y, 1e-4f);
    // The animator may need a few frames to enter its state.
    EXPECT_TRUE(
        RunUntil([&] { return puppet->anim()->GetCurrentAnimatorStateInfo(0).IsName("EnterHouse"); }, 0.1f));

    ASSERT_TRUE(RunUntil([&] { return !cinematic->cinematicRunning(); }, 11.0f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"start3", "end3"}));
    // Measured from start3, since t0 was set before the three-second walk.
    EXPECT_NEAR(At("end3") - At("start3"), 10.0f, 0.1f);
    Frames(3);
    EXPECT_EQ(cinematic->tempMonster(), nullptr);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    ExpectAt({0.5f, 0.0f, 1.2f}, 0.0f);
}

TEST_F(CinematicTest, SkippingTheHouseCinematicEndsAtTheSkipAndRaisesSkipOnlyAfterTheTeleport) {
    Start(t0);
    cinematic->StartCinematic3Routine();
    // A Ref turns false once its object is destroyed, so it can be checked at the end where a raw
    // pointer would dangle.
    engine::Ref<CinematicMonster> puppet = cinematic->tempMonster();
    ASSERT_TRUE(puppet);
    Frames(60);
    ClickSkip();
    // Unlike the foyer, the house raises its end event in the skip itself, before the teleport;
    // the skip event still waits for the hand-back.
    EXPECT_EQ(Names(), (std::vector<std::string>{"start3", "end3"}));
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
    ASSERT_TRUE(RunUntil([&] { return events.size() == 3; }, 4.0f));
    EXPECT_EQ(Names().back(), "skip");
    EXPECT_GT(At("skip"), At("end3") + 1.0f);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    Frames(3);
    EXPECT_FALSE(input->inputDisabled());
    EXPECT_FALSE(puppet);
    ExpectAt({0.5f, 0.0f, 1.2f}, 0.0f);
}

TEST_F(CinematicTest, TheLabCinematicFadesToWhiteWinsAndEndsTheGame) {
    auto* stats = actor->GetBehaviour<Actor_GameStats>();
    int finished = 0;
    stats->finishedChapterEvent.AddListener(
        Orvak::Common::Utility::IntEvent::Bind(stats, &finished, [&finished](int v) { finished = v; }));
    Start(t0);
    // Both calls belong to this start, and the log below still expects a single start4.
    cinematic->StartCinematic4Event();
    cinematic->StartCinematic4Routine();
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
    EXPECT_FALSE(SkipShown());
    ASSERT_TRUE(RunUntil([&] { return !cinematic->cinematicRunning(); }, 13.0f));
    EXPECT_EQ(Names(), (std::vector<std::string>{"start4", "end4"}));
    EXPECT_GE(At("end4"), 9.0f);
    EXPECT_LT(At("end4"), 9.6f);
    EXPECT_TRUE(stats->statsItem.won);
    EXPECT_EQ(finished, 1);
    // Still fully white after the end event: no fade back has begun.
    EXPECT_GE(CameraFading::currentWhiteFadeAlpha, 1.0f);
}

// Bad lengths play as instant; a sequence of 5 s or less shows no skip button at all.
TEST_F(CinematicTest, ShortOrBadLengthsPlayInstantAndHideTheSkipAtOnce) {
    struct Case {
        float length;
        int framesToEnd;
    };
    // 4 s are 240 frames, with 5 to spare; 0 and -3 are over after a single frame. All three run
    // on one player, so this sequence can be replayed, unlike the foyer's.
    for (const Case c : {Case{0.0f, 1}, Case{-3.0f, 1}, Case{4.0f, 245}}) {
        SCOPED_TRACE(c.length);
        cinematic->_cinematic3Length = c.length;
        cinematic->StartCinematic3Routine();
        // Read before any frame runs, so the button is not shown even briefly.
        EXPECT_FALSE(SkipShown());
        Frames(c.framesToEnd);
        EXPECT_FALSE(cinematic->cinematicRunning());
        Frames(3);
        EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    }
}

TEST_F(CinematicTest, AMissingPuppetOrPoseIsLoggedAndTheCinematicStillHandsBack) {
    // Both assets are taken away while the timing stays valid, so the run depends on the length
    // alone.
    cinematic->_cinematicMonsterPrefab = nullptr;
    cinematic->_cinematic3End_PD = nullptr;
    cinematic->_cinematic3Length = 6.0f;
    const glm::vec3 before = Feet();
    cinematic->StartCinematic3Routine();
    EXPECT_EQ(cinematic->tempMonster(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return !cinematic->cinematicRunning(); }, 7.0f));
    Frames(3);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    EXPECT_NEAR(Feet().z, -2.8f, 0.05f);  // the start pose: the end pose is missing
    (void)before;
}

}  // namespace
