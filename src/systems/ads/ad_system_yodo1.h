#pragma once
// The advert back end over the mediation SDK (the test-advert stand-in on this machine).
#include "engine/core/routine.h"
#include "engine/platform/test_advert_service.h"
#include "systems/ads/i_ad_system.h"

class AdSystem_Yodo1 : public IAdSystem {
  public:
    ~AdSystem_Yodo1() override;

    // The SDK reports both a banner and a rewarded video ready.
    bool isInitialized() const override;
    AdEvent& adClickedEvent() override { return _adClickedEvent; }
    AdEvent& adClosedEvent() override { return _adClosedEvent; }
    AdEvent& adShownSuccessEvent() override { return _adShownSuccessEvent; }
    AdEvent& adFailedEvent() override { return _adFailedEvent; }
    AdEvent& adFinishedEvent() override { return _adFinishedEvent; }
    // Starts the SDK, tells it the player's age of consent and installs its three callbacks.
    void Initialize() override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    // Also false while the game is in play.
    bool BannerIsReady() const override;
    void ShowInterstitial() override;
    bool InterstitialIsReady() const override;
    void ShowVideo() override;
    bool VideoIsReady() const override;

    bool bannerRetryPending() const { return _bannerAdRoutine.running(); }

  private:
    void Delegate(AdKind kind, engine::AdvertEvent event, const std::string& error);
    engine::Routine BannerRetry();

    AdEvent _adClickedEvent;
    AdEvent _adClosedEvent;
    AdEvent _adShownSuccessEvent;
    AdEvent _adFailedEvent;
    AdEvent _adFinishedEvent;
    engine::Coroutine _bannerAdRoutine;
    bool _installed = false;
};
