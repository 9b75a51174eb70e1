/*
 * Puts the advert SDK behind the game's own advert interface. Initialize starts the SDK and
 * installs one callback per format; show requests go to the SDK, and its answers come back through
 * Delegate, which turns them into this class's events tagged with the advert kind. A banner asked
 * for too early gets a delayed second attempt, while a full-screen advert asked for before the SDK
 * has started is reported as closed at once. The callbacks and the retry routine both hold this
 * object, so the destructor has to detach them.
 */
#include "systems/ads/ad_system_yodo1.h"

#include "common/spine/game_state.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/log.h"
#include "ui/menus/main_menu.h"

using engine::AdvertEvent;
using engine::AdvertFormat;
using engine::TestAdvertService;

namespace {

// Rewarded video leaves the switch and shares the final return, so a value outside the enum also
// gets a defined result.
AdvertFormat Format(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return AdvertFormat::Banner;
        case AdKind::Interstitial:
            return AdvertFormat::Interstitial;
        case AdKind::RewardedVideo:
            break;
    }
    return AdvertFormat::RewardedVideo;
}

TestAdvertService* Sdk() {
    // May be null, which callers check: the readiness questions then answer false, and the banner
    // calls do nothing.
    return TestAdvertService::Find();
}

}  // namespace

AdSystem_Yodo1::~AdSystem_Yodo1() {
    // A retry still waiting would otherwise resume inside a destroyed object.
    Orvak::Common::Utility::CoroutineRunner::StopCoroutine(_bannerAdRoutine);
    // The SDK must not call into a system that is gone.
    if (auto* sdk = Sdk(); sdk && _installed) {
        for (auto f : {AdvertFormat::Banner, AdvertFormat::Interstitial, AdvertFormat::RewardedVideo})
            sdk->SetCallback(f, nullptr);
    }
}

void AdSystem_Yodo1::Initialize() {
    auto& sdk = TestAdvertService::Get();
    // Consent is set before the SDK starts. If the player has not given an answer yet, false is
    // passed.
    sdk.SetUnderAgeOfConsent(MainMenu::underAgeOfConsent().value_or(false));
    sdk.Initialize();
    // Each callback captures its own kind, so the single Delegate can tell the formats apart. It
    // also captures this object's address, which must stay valid until the destructor clears the
    // callbacks.
    for (auto kind : {AdKind::Banner, AdKind::Interstitial, AdKind::RewardedVideo})
        sdk.SetCallback(Format(kind), [this, kind](AdvertEvent event, const std::string& error) {
            Delegate(kind, event, error);
        });
    _installed = true;
}

bool AdSystem_Yodo1::isInitialized() const {
    auto* sdk = Sdk();
    // Asks more than the SDK's own isInitialized, which the show methods use: the SDK may have
    // started while this still answers false because no video is loaded.
    return sdk && sdk->IsReady(AdvertFormat::Banner) && sdk->IsReady(AdvertFormat::RewardedVideo);
}

bool AdSystem_Yodo1::BannerIsReady() const {
    auto* sdk = Sdk();
    return sdk && sdk->IsReady(AdvertFormat::Banner) && !GameState::isInGameplay();
}

bool AdSystem_Yodo1::InterstitialIsReady() const {
    auto* sdk = Sdk();
    return sdk && sdk->IsReady(AdvertFormat::Interstitial);
}

bool AdSystem_Yodo1::VideoIsReady() const {
    auto* sdk = Sdk();
    return sdk && sdk->IsReady(AdvertFormat::RewardedVideo);
}

void AdSystem_Yodo1::ShowBannerAd() {
    auto* sdk = Sdk();
    if (!sdk) return;
    // The SDK starts a moment after the menu asks for the banner: asked too early, the request
    // takes the one retry rather than being lost.
    const bool ready = sdk->isInitialized() && BannerIsReady();
    engine::Log::Error("Banner ready: {}", ready ? "True" : "False");
    if (ready) {
        // Bottom (32) and horizontally centred (2): where the stand-in draws it.
        sdk->ShowBanner();
        return;
    }
    // A request made while a retry is waiting joins it instead of starting another. In gameplay
    // BannerIsReady is false anyway, so no retry is started.
    if (_bannerAdRoutine.running() || GameState::isInGameplay()) return;
    _bannerAdRoutine = Orvak::Common::Utility::CoroutineRunner::RunCoroutine(BannerRetry());
}

engine::Routine AdSystem_Yodo1::BannerRetry() {
    co_await engine::WaitForSeconds{1.0f};
    // Still pending during its own call: one retry per request.
    ShowBannerAd();
    _bannerAdRoutine = {};
}

void AdSystem_Yodo1::HideBannerAd() {
    if (auto* sdk = Sdk()) sdk->HideBanner();
}

void AdSystem_Yodo1::ShowInterstitial() {
    auto* sdk = Sdk();
    if (!sdk || !sdk->isInitialized()) {
        // Raised inside this call, before it returns, so a caller waiting for the advert to close
        // must have its listener in place before asking.
        _adClosedEvent.Invoke(AdKind::Interstitial);
        return;
    }
    if (sdk->IsReady(AdvertFormat::Interstitial)) sdk->ShowInterstitial();
}

void AdSystem_Yodo1::ShowVideo() {
    auto* sdk = Sdk();
    if (!sdk || !sdk->isInitialized()) {
        _adClosedEvent.Invoke(AdKind::RewardedVideo);
        return;
    }
    if (sdk->IsReady(AdvertFormat::RewardedVideo)) sdk->ShowRewardedVideo();
}

void AdSystem_Yodo1::Delegate(AdKind kind, AdvertEvent event, const std::string& error) {
    const char* prefix = kind == AdKind::Banner         ? "BannerdDelegate:"
                         : kind == AdKind::Interstitial ? "InterstitialAdDelegate:"
                                                        : "RewardVideoDelegate:";
    engine::Log::Info("{}{}\n{}", prefix, engine::AdvertEventName(event), error);
    const bool video = kind == AdKind::RewardedVideo;
    const std::string what = kind == AdKind::Banner ? "Banner ad" : "Interstital ad";
    // The events stay subscribed: the facade ends each request by its own advert's outcome.
    switch (event) {
        case AdvertEvent::Close:
            _adClosedEvent.Invoke(kind);
            engine::Log::Info("{}",
                              video ? "Rewarded video ad has been closed." : what + " has been closed.");
            break;
        case AdvertEvent::Finish:
            // Only a rewarded video raises the finished event, and only on this report; Close
            // raises the closed event alone, so listeners must not take closing as proof that the
            // video was played through.
            if (!video) break;
            _adFinishedEvent.Invoke(kind);
            engine::Log::Info("Rewarded video ad has been played finish, give rewards to the player.");
            break;
        case AdvertEvent::Click:
            _adClickedEvent.Invoke(kind);
            engine::Log::Info("{}",
                              video ? "Rewarded video ad has been clicked." : what + " has been clicked.");
            break;
        case AdvertEvent::ShowSuccess:
            _adShownSuccessEvent.Invoke(kind);
            engine::Log::Info("{}", video ? "Rewarded video ad has shown successful."
                                          : what + " has been shown successful.");
            break;
        case AdvertEvent::ShowFail:
            _adFailedEvent.Invoke(kind);
            engine::Log::Info("{}{}",
                              video ? "Rewarded video ad show failed, the error message:"
                                    : what + " has been show failed, the error message:",
                              error);
            break;
    }
}
