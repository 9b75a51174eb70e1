/*
 * Runs advert requests against the test advert service and counts the callbacks that come back. A
 * test sets the service's behaviour either in `config` before StartGame or later with SetSettings,
 * passes the age gate, makes the request with callbacks from an Outcome, and steps frames until
 * the answer is due. Other cases follow the lives screen, the listeners left by repeated menu
 * arrivals, and the banner.
 */
#include "systems/ads/ads.h"

#include <gtest/gtest.h>

#include "actors/player/actor_hud.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/scene_transition.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/test_advert_service.h"
#include "systems/services_fixture.h"
#include "ui/gameover/ui_lives_screen.h"
#include "ui/menus/main_menu.h"

namespace {

using engine::AdvertFormat;
using engine::AdvertKindSettings;
using engine::AdvertOutcome;
using engine::TestAdvertService;

// What came back to one request.
struct Outcome {
    int finished = 0;
    int skipped = 0;
    int64_t frame = -1;
    // The callbacks hold `this`, so the Outcome must stay alive and in place until the request has
    // ended.
    Ads::AdCallback Finished() {
        return [this] {
            ++finished;
            frame = engine::Time::frameCount();
        };
    }
    Ads::AdCallback Skipped() {
        return [this] {
            ++skipped;
            frame = engine::Time::frameCount();
        };
    }
    int calls() const { return finished + skipped; }
};

class AdsTest : public quarb_test::ServicesTest {
  protected:
    // The main menu has learnt the player's age.
    void PassAgeGate() {
        MainMenu::copaInitializedEvent().Invoke();
        eng().RunFrames(1);
    }
    TestAdvertService& sdk() { return *TestAdvertService::Find(); }
    bool Loaded(const char* scene) { return eng().scenes().GetSceneByName(scene) != nullptr; }
};

// The cases share one session, so a request that failed to end could also disturb those after it.
// Of the eight, just the rewarded video that is ready and completes ends as finished; the rest end
// as skipped.
TEST_F(AdsTest, EachRequestEndsWithOneCallbackOfItsOwn) {
    enum class Ready { Now, Never, Later };
    struct Case {
        AdKind kind;
        Ready ready;
        AdvertOutcome outcome;
        bool finishes;
    } cases[] = {
        {AdKind::RewardedVideo, Ready::Now, AdvertOutcome::Complete, true},
        {AdKind::RewardedVideo, Ready::Now, AdvertOutcome::Fail, false},
        {AdKind::RewardedVideo, Ready::Never, AdvertOutcome::Complete, false},
        {AdKind::RewardedVideo, Ready::Later, AdvertOutcome::Complete, false},
        // An interstitial never finishes: its end is the skipped callback.
        {AdKind::Interstitial, Ready::Now, AdvertOutcome::Complete, false},
        {AdKind::Interstitial, Ready::Now, AdvertOutcome::Fail, false},
        {AdKind::Interstitial, Ready::Never, AdvertOutcome::Complete, false},
        {AdKind::Interstitial, Ready::Later, AdvertOutcome::Fail, false},
    };
    StartGame();
    PassAgeGate();
    for (auto& c : cases) {
        const auto format =
            c.kind == AdKind::RewardedVideo ? AdvertFormat::RewardedVideo : AdvertFormat::Interstitial;
        AdvertKindSettings settings;
        // Zero is ready at once and -1 is never ready. Later uses 600 seconds, far beyond the five
        // frames run below, so the request must end without waiting for the advert.
        settings.readyAfterSeconds = c.ready == Ready::Now ? 0.0f : c.ready == Ready::Never ? -1.0f : 600.0f;
        settings.outcome = c.outcome;
        sdk().SetSettings(format, settings);
        Outcome o;
        // Kept to prove that the callback came in a later frame.
        const int64_t asked = engine::Time::frameCount();
        if (c.kind == AdKind::RewardedVideo)
            Ads::RequestRewardedAd(o.Finished(), o.Skipped());
        else
            Ads::RequestInterstitial(o.Finished(), o.Skipped());
        EXPECT_EQ(o.calls(), 0) << "nothing inside the call";
        eng().RunFrames(5);
        const std::string name = std::string(AdKindName(c.kind)) + " case " + std::to_string(&c - cases);
        EXPECT_EQ(o.calls(), 1) << name;
        EXPECT_EQ(o.finished, c.finishes ? 1 : 0) << name;
        EXPECT_GT(o.frame, asked) << name;
        EXPECT_FALSE(Ads::requestRunning(c.kind)) << name;
    }
}

TEST_F(AdsTest, ALostLifeEndsWhetherOrNotAnInterstitialShows) {
    config.interstitial.readyAfterSeconds = -1.0f;
    StartGame();
    // The first pass has no known age; the second passes the age gate but has an interstitial that
    // never gets ready. In both, losing a life must still unload the lives screen.
    for (bool ageKnown : {false, true}) {
        if (ageKnown) PassAgeGate();
        Orvak::Common::Utility::SceneTransitionRequest load;
        load.loadScenes = std::vector<std::string>{"LivesScreen"};
        Orvak::Common::Utility::SceneTransition::Transition(std::move(load));
        eng().RunFrames(5);
        ASSERT_TRUE(Loaded("LivesScreen"));
        UI_LivesScreen::liveLostEvent().Invoke();
        eng().RunFrames(5);
        EXPECT_FALSE(Loaded("LivesScreen")) << (ageKnown ? "with adverts" : "before the age gate");
    }
}

TEST_F(AdsTest, AFailedVideoLeavesNothingForTheNextOne) {
    StartGame();
    PassAgeGate();
    sdk().SetSettings(AdvertFormat::RewardedVideo, {0.0f, AdvertOutcome::Fail});
    Outcome respawn;
    // No skipped callback is given, so the failure is reported to nobody. If the finished callback
    // were kept, the completed video that follows would call it and respawn.calls() would be 1.
    Ads::RequestRewardedAd(respawn.Finished(), {});
    eng().RunFrames(3);
    sdk().SetSettings(AdvertFormat::RewardedVideo, {0.0f, AdvertOutcome::Complete});
    Outcome timedReward;
    Ads::RequestRewardedAd(timedReward.Finished(), timedReward.Skipped());
    eng().RunFrames(3);
    EXPECT_EQ(respawn.calls(), 0);
    EXPECT_EQ(timedReward.finished, 1);
    EXPECT_EQ(timedReward.calls(), 1);
}

TEST_F(AdsTest, ABannerClosingDoesNotEndAVideo) {
    StartGame();
    PassAgeGate();
    ASSERT_TRUE(sdk().bannerShowing());
    Outcome video;
    // No frame runs between the close and the request, so a close wrongly taken as the video's end
    // would show up as a skip or a second call.
    sdk().CloseBanner();
    Ads::RequestRewardedAd(video.Finished(), video.Skipped());
    eng().RunFrames(3);
    EXPECT_EQ(video.finished, 1);
    EXPECT_EQ(video.calls(), 1);
}

TEST_F(AdsTest, NoCallbackForAnOwnerThatIsGone) {
    StartGame();
    PassAgeGate();
    auto* screen = engine::GameObject::Create("TimedReward");
    Outcome o;
    Ads::RequestRewardedAd(o.Finished(), o.Skipped(), screen);
    // The owner goes before a frame has run, while the request is still open. The Outcome outlives
    // it, so a stray callback would be counted; the request itself must still be cleared.
    engine::Object::DestroyImmediate(screen);
    eng().RunFrames(3);
    EXPECT_EQ(o.calls(), 0);
    EXPECT_FALSE(Ads::requestRunning(AdKind::RewardedVideo));
}

TEST_F(AdsTest, EveryMenuArrivalReplacesTheSystemWithoutNewListeners) {
    using Orvak::Common::GameEvents::GameEventDatabase;
    using Orvak::Common::GameEvents::GameEventManager;
    StartGame();
    // Repeated arrivals must not add to the counts below. The request at the end checks that the
    // system now in place still answers, and answers once.
    for (int i = 0; i < 3; ++i)
        PassAgeGate();
    auto* events = GameEventDatabase::instance();
    EXPECT_EQ(GameEventManager::Find(events->adInterstitialEvent.get())->registrationCount(), 2u)
        << "the facade and the inert second network";
    EXPECT_EQ(GameEventManager::Find(events->adRewardEvent.get())->registrationCount(), 2u);
    EXPECT_EQ(Actor_Hud::requestAdEvent().registrationCount(), 1u);
    EXPECT_EQ(MainMenu::copaInitializedEvent().registrationCount(), 1u);
    EXPECT_EQ(Ads::activeAdSystem()->adClosedEvent().registrationCount(), 1u);
    Outcome o;
    Ads::RequestRewardedAd(o.Finished(), o.Skipped());
    eng().RunFrames(3);
    EXPECT_EQ(o.calls(), 1);
}

TEST_F(AdsTest, ABannerNotReadyIsTriedOnceMoreAfterASecond) {
    config.banner.readyAfterSeconds = 600.0f;
    StartGame();
    engine::Log::StartCapture();
    PassAgeGate();
    // Three seconds at 60 frames each leave room for the first try, the retry after one second and
    // a third try, which would raise the count above 2.
    eng().RunFrames(60 * 3);
    EXPECT_EQ(engine::Log::CapturedCount("Banner ready: False"), 2);
    EXPECT_FALSE(sdk().bannerShowing());
    engine::Log::StopCapture();
}

TEST_F(AdsTest, TheBannerShowsInTheMenusAndGoesWhenTheGameStarts) {
    // Asked for before the SDK has started, the banner comes with the retry.
    config.advertStartDelaySeconds = 0.5f;
    StartGame();
    PassAgeGate();
    EXPECT_FALSE(sdk().bannerShowing());
    // At 60 frames a second, 70 frames are about 1.17 seconds: past the half-second start delay
    // and the one-second retry.
    eng().RunFrames(70);
    EXPECT_TRUE(sdk().bannerShowing());
    eng().scenes().CreateScene("Game");
    // The scene is made in code, so the loaded handlers are called by hand to announce it.
    for (auto& f : eng().scenes().sceneLoaded)
        f(eng().scenes().GetSceneByName("Game"));
    EXPECT_FALSE(sdk().bannerShowing());
}

}  // namespace
