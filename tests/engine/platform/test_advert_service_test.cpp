/*
 * Plays full-screen test adverts frame by frame and checks what the player sees and which events
 * the game hears, in order. The fixture starts the service with a one-second countdown and
 * collects the events of both full-screen formats in one list. A test shows an advert, lets frames
 * pass, presses the overlay's close button as a player would, and compares the list.
 */
#include "engine/platform/test_advert_service.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/platform/test_advert_overlay.h"
#include "engine/ui/button.h"
#include "support/engine_fixture.h"

namespace {

using engine::AdvertEvent;
using engine::AdvertFormat;
using engine::TestAdvertService;

// Full-screen adverts as a player with a screen sees them, on the simulated clock (60 frames a
// second).
class TestAdvertWindowTest : public quarb_test::EngineTest {
  protected:
    // The advert is made to play out over time instead of finishing at once, and callbacks and the
    // consent flag are set before Initialize. The engine owns the service; sdk only points to it.
    void SetUp() override {
        EngineTest::SetUp();
        engine::ServicesConfig settings;
        settings.advertStartDelaySeconds = 0.0f;
        settings.advertCountdownSeconds = 1.0f;
        auto service = std::make_unique<TestAdvertService>(settings);
        service->SetFinishAtOnce(false);
        sdk = service.get();
        eng().AddSubsystem(std::move(service));
        for (auto f : {AdvertFormat::Interstitial, AdvertFormat::RewardedVideo})
            sdk->SetCallback(f, [this](AdvertEvent e, const std::string&) { heard.push_back(e); });
        sdk->SetUnderAgeOfConsent(true);
        sdk->Initialize();
        Frames(1);
    }
    // A failed assertion leaves only this helper, not the test that called it.
    void PressClose() {
        auto* close = engine::GameObject::Find("TestAdvertClose");
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::ui::Button>()->Press();
        Frames(2);
    }
    // The countdown lasts 60 frames, and one more takes it past the end.
    bool WaitUntilWatched() {
        Frames(61);
        return sdk->secondsLeft() <= 0.0f;
    }
    engine::TestAdvertOverlay* overlay() {
        auto* go = engine::GameObject::Find("TestAdverts");
        return go ? go->GetComponent<engine::TestAdvertOverlay>() : nullptr;
    }

    TestAdvertService* sdk = nullptr;
    std::vector<AdvertEvent> heard;
};

TEST_F(TestAdvertWindowTest, ARewardedVideoWatchedToTheEndFinishesThenCloses) {
    sdk->ShowRewardedVideo();
    Frames(2);
    ASSERT_TRUE(sdk->playing());
    EXPECT_EQ(overlay()->closeLabel->text, "Close early (no reward)");
    EXPECT_EQ(overlay()->underAgeText->text, "Under the age of consent: yes");
    ASSERT_TRUE(WaitUntilWatched());
    Frames(2);
    EXPECT_EQ(overlay()->closeLabel->text, "Close");
    PressClose();
    EXPECT_FALSE(sdk->playing());
    // Finish comes before Close, so a game can tell that the reward was earned by the time the
    // window goes away.
    EXPECT_EQ(heard,
              (std::vector<AdvertEvent>{AdvertEvent::ShowSuccess, AdvertEvent::Finish, AdvertEvent::Close}));
}

TEST_F(TestAdvertWindowTest, ClosedEarlyItOnlyCloses) {
    sdk->ShowRewardedVideo();
    // One frame leaves almost the whole countdown, so this close is early and brings no Finish.
    Frames(1);
    PressClose();
    EXPECT_EQ(heard, (std::vector<AdvertEvent>{AdvertEvent::ShowSuccess, AdvertEvent::Close}));
}

TEST_F(TestAdvertWindowTest, AnInterstitialNeverFinishes) {
    sdk->ShowInterstitial();
    Frames(1);
    EXPECT_EQ(overlay()->advertTitle->text, "Test advert (interstitial)");
    // Watched to the end on purpose: even then an interstitial reports no Finish, because there is
    // no reward to earn.
    ASSERT_TRUE(WaitUntilWatched());
    PressClose();
    EXPECT_EQ(heard, (std::vector<AdvertEvent>{AdvertEvent::ShowSuccess, AdvertEvent::Close}));
}

TEST_F(TestAdvertWindowTest, OneAdvertAtATime) {
    sdk->ShowInterstitial();
    sdk->ShowRewardedVideo();
    Frames(2);
    EXPECT_EQ(sdk->playingFormat(), AdvertFormat::Interstitial);
    // The second advert is refused with ShowFail and does not wait its turn, while the first plays
    // on.
    EXPECT_EQ(heard, (std::vector<AdvertEvent>{AdvertEvent::ShowSuccess, AdvertEvent::ShowFail}));
}

}  // namespace
