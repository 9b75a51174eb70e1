/*
 * Prepares adverts before any scene loads: it picks the set of ad unit ids from the application
 * configuration, marks the controller enabled and ties the advert handlers to their game events.
 * From then on the handlers are reached through the game event manager, so code that wants an
 * advert raises an event and needs no reference to this class.
 */
#include "systems/ads/admob_controller.h"

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/spine/application_config_data.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "AdmobController",
                                          &AdmobController::InitializeAds);
const engine::StaticResetRegistrar g_reset("AdmobController", &AdmobController::Reset);

// The network's own test units; release units are not configured for this build.
const AdmobController::AdUnits kTestUnits{"admob-test-banner", "admob-test-interstitial",
                                          "admob-test-rewarded"};
const AdmobController::AdUnits kReleaseUnits{};
}  // namespace

void AdmobController::InitializeAds() {
    auto* config = ApplicationConfigData::instance();
    // The condition groups as (config and releaseBuild), so a missing configuration chooses the
    // test units, just as a non-release build does.
    _adUnits = config && config->releaseBuild ? kReleaseUnits : kTestUnits;
    _isEnabled = true;
    // The database and each of its events are optional; a missing one just leaves its handler
    // unsubscribed, and the controller is marked enabled either way.
    if (auto* events = GameEventDatabase::instance()) {
        if (events->adBannerEvent) GameEventManager::AddListener(events->adBannerEvent.get(), &RequestBanner);
        if (events->adBannerDestroyEvent)
            GameEventManager::AddListener(events->adBannerDestroyEvent.get(), &DestroyBanner);
        if (events->adInterstitialEvent)
            GameEventManager::AddListener(events->adInterstitialEvent.get(), &RequestInterstitial);
        if (events->adRewardEvent)
            GameEventManager::AddListener(events->adRewardEvent.get(), &RequestRewarded);
    }
}

void AdmobController::RequestBanner(const GameEventInfo&) {
    engine::Log::Info("Destroying Banner");
}

void AdmobController::DestroyBanner(const GameEventInfo&) {
    engine::Log::Info("Destroying Banner");
}

// Clears the two values that InitializeAds sets, so no unit ids remain until it runs again.
void AdmobController::Reset() {
    _isEnabled = false;
    _adUnits = {};
}
