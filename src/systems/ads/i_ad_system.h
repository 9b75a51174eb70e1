#pragma once
// An advert back end: a banner, interstitials and rewarded videos. Its events name the kind of
// advert they are about, so a request hears only its own advert's outcome.
#include "common/utility/secure_event.h"

enum class AdKind { Banner, Interstitial, RewardedVideo };

const char* AdKindName(AdKind kind);

class IAdSystem {
  public:
    using AdEvent = Orvak::Common::Utility::SecureEvent<AdKind>;

    virtual ~IAdSystem() = default;
    virtual bool isInitialized() const = 0;
    virtual AdEvent& adClickedEvent() = 0;
    virtual AdEvent& adClosedEvent() = 0;
    virtual AdEvent& adShownSuccessEvent() = 0;
    virtual AdEvent& adFailedEvent() = 0;
    // Rewarded videos only: watched to the end.
    virtual AdEvent& adFinishedEvent() = 0;
    virtual void Initialize() = 0;
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    virtual bool BannerIsReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool InterstitialIsReady() const = 0;
    virtual void ShowVideo() = 0;
    virtual bool VideoIsReady() const = 0;
};
