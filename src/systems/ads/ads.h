#pragma once
// The game's adverts: creates the advert system once the age gate has been passed, routes the
// game's advert requests to it and ends each request with exactly one of its callbacks.
#include <functional>
#include <memory>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "systems/ads/i_ad_system.h"

class Ads {
  public:
    using AdCallback = std::function<void()>;

    // Start-up hook, before any scene.
    static void Initialize();
    // An advert system exists and reports itself ready.
    static bool isInitialized();
    static IAdSystem* activeAdSystem() { return State().activeAdSystem.get(); }

    // Replaces the advert system by a new one and asks for the banner.
    static void CreateAdSystem();
    static void RequestBannerAd();
    // One request, ended by its own advert's outcome: the finished callback when a video was
    // watched to the end, the skipped callback otherwise (closed early, failed, or nothing could
    // be shown, in which case it comes on the next frame). Neither callback is called once
    // `owner`, when given, has been destroyed. An interstitial never finishes: its outcome
    // reaches the skipped callback.
    static void RequestInterstitial(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                                    engine::Ref<engine::Object> owner = {});
    static void RequestRewardedAd(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                                  engine::Ref<engine::Object> owner = {});
    // Unloads the lives screen.
    static void UnloadUI();

    static void Reset();

  private:
    struct StateData {
        std::unique_ptr<IAdSystem> activeAdSystem;
    };
    static StateData& State();
};
