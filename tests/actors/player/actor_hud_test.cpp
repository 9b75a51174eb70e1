// The player's HUD link: the practice mode's advert requests by real time, pause only in free
// roam, and the one context button.
#include "actors/player/actor_hud.h"

#include "common/glossa/glossa_data.h"
#include "common/spine/scene_transition.h"
#include "engine/core/asset_database.h"
#include "engine/core/time.h"
#include "player_fixture.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_database.h"

namespace {

using Orvak::Common::Utility::SceneTransition;

// Counts advert requests through a static listener and lets each test choose the difficulty before
// the player exists. Tests of the advert clock set `started` themselves before calling Start().
class ActorHudTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The counter is static and outlives a single test, so it has to be cleared here.
        adverts() = 0;
        Actor_Hud::requestAdEvent().AddListener(&AdvertAsked);
        Floor();
    }
    void Start(const char* mode) {
        // The mode is set before Spawn() so that the player's behaviours start under it.
        Difficulty::SetDifficultyMode(DifficultyDatabase::GetDifficulty(mode));
        Spawn();
        FreeRoam();
        hud = actor->GetBehaviour<Actor_Hud>();
        ASSERT_NE(hud, nullptr);
    }
    // Runs frames until `seconds` of real time have passed since the start of the run.
    void RunUntilRealtime(double seconds) {
        // The limit is a point on the clock and not a duration: a call with 301 after one with 299
        // runs about two seconds more. The last frame may overshoot it slightly.
        while (engine::Time::realtimeAsDouble() - started < seconds)
            Frames(1);
    }
    static int& adverts() {
        static int n = 0;
        return n;
    }
    static void AdvertAsked() { ++adverts(); }
    Orvak::Glossa::GlossaData* Line(const char* id) {
        return eng().assets().Find<Orvak::Glossa::GlossaData>(std::string("assets/glossa/lines/") + id +
                                                              ".json");
    }

    Actor_Hud* hud = nullptr;
    double started = 0.0;
};

// Each five-minute mark is bracketed by a second on either side: nothing at 299, one request by
// 301, still one at 599, two by 601. After the cancel, the mark at 900 passes without a third.
TEST_F(ActorHudTest, PracticeAsksForAnAdvertEveryFiveMinutesOfRealTime) {
    started = engine::Time::realtimeAsDouble();
    Start("practice");
    RunUntilRealtime(299.0);
    EXPECT_EQ(adverts(), 0);
    // A pause stops game time, not the advert clock.
    engine::Time::setTimeScale(0.0f);
    // The first mark is crossed with game time stopped, so a timer running on scaled time would
    // fail here.
    RunUntilRealtime(301.0);
    EXPECT_EQ(adverts(), 1);
    engine::Time::setTimeScale(1.0f);
    RunUntilRealtime(599.0);
    EXPECT_EQ(adverts(), 1);
    RunUntilRealtime(601.0);
    EXPECT_EQ(adverts(), 2);
    // Game over ends the requests.
    hud->CancelAdRoutine();
    RunUntilRealtime(901.0);
    EXPECT_EQ(adverts(), 2);
}

TEST_F(ActorHudTest, OtherModesNeverAskForAnAdvert) {
    started = engine::Time::realtimeAsDouble();
    Start("normal");
    // Long enough to pass two of the marks at which practice mode would have asked.
    RunUntilRealtime(610.0);
    EXPECT_EQ(adverts(), 0);
}

TEST_F(ActorHudTest, PauseOpensTheMenuHostOnlyInFreeRoam) {
    Start("normal");
    using S = GameState::GameplaySubstate;
    // Free roam comes last because its press starts a scene transition, which would still be seen
    // by the check of a later case.
    const std::pair<S, bool> cases[] = {
        {S::Cinematic, false}, {S::UIPause, false}, {S::UINoPause, false}, {S::FreeRoam, true}};
    for (auto [substate, pauses] : cases) {
        SCOPED_TRACE(static_cast<int>(substate));
        GameState::ChangeToGameplayState(substate);
        system->pause.UpdateButton(true);
        Frames(1);
        system->pause.UpdateButton(false);
        // The request may be running already or still be waiting in the queue, and either counts
        // as the menu opening.
        EXPECT_EQ(SceneTransition::transitioning() || SceneTransition::queuedCount() > 0, pauses);
    }
}

// Enabling the button again replaces the label and the callback together, so one press must reach
// the second callback and leave the first at zero.
TEST_F(ActorHudTest, TheLastCallerOwnsTheContextButton) {
    Start("normal");
    int first = 0, second = 0;
    hud->EnableContextButton(Line("hud_drop"), [&] { ++first; });
    hud->EnableContextButton(Line("hud_exit_hiding"), [&] { ++second; });
    EXPECT_EQ(hud->contextText.glossa, Line("hud_exit_hiding"));
    hud->contextButton->Press();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // No callback: the label shows, a click does nothing.
    hud->EnableContextButton(Line("hud_drop"), nullptr);
    EXPECT_TRUE(hud->contextButtonShown());
    hud->contextButton->Press();
    EXPECT_EQ(second, 1);
    // Checks that the earlier callback was removed as well, not merely that nothing was seen to
    // happen.
    EXPECT_EQ(hud->contextButton->onClick.listenerCount(), 0u);

    hud->DisableContextButton();
    EXPECT_FALSE(hud->contextButtonShown());
}

}  // namespace
