#pragma once
// The game's adverts: creates the advert system once the age gate has been passed, routes the
// game's advert requests to it and ends each request with exactly one of its callbacks.
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "systems/ads/i_ad_system.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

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
    // reaches the skipped callback. A request made while one of its kind is running is skipped.
    static void RequestInterstitial(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                                    engine::Ref<engine::Object> owner = {});
    static void RequestRewardedAd(AdCallback adFinishedCallback, AdCallback adSkippedCallback,
                                  engine::Ref<engine::Object> owner = {});
    // Unloads the lives screen.
    static void UnloadUI();

    // Requests waiting for their advert (tests).
    static bool requestRunning(AdKind kind) {
        return State().requests[static_cast<size_t>(kind)].has_value();
    }

    static void Reset();

  private:
    struct PendingRequest {
        AdCallback finished;
        AdCallback skipped;
        engine::Ref<engine::Object> owner;
    };
    struct StateData {
        std::unique_ptr<IAdSystem> activeAdSystem;
        std::array<std::optional<PendingRequest>, 3> requests;
        bool subscribed = false;
    };
    static StateData& State();

    // The game's advert events, heard once for the process; they act on the system of the moment.
    static void Subscribe();
    static void Request(AdKind kind, AdCallback finished, AdCallback skipped,
                        engine::Ref<engine::Object> owner);
    static void End(AdKind kind, bool finished);
    static void SkipNextFrame(AdCallback skipped, engine::Ref<engine::Object> owner);
    static void OnClosed(AdKind kind);
    static void OnFailed(AdKind kind);
    static void OnFinished(AdKind kind);
    static void OnLiveLost();
    static void OnAdInterstitial(const Orvak::Common::GameEvents::GameEventInfo&);
    static void OnAdBanner(const Orvak::Common::GameEvents::GameEventInfo&);
    static void OnAdBannerDestroy(const Orvak::Common::GameEvents::GameEventInfo&);
    static void OnAdReward(const Orvak::Common::GameEvents::GameEventInfo&);
    static void OnRequestAd();
};
