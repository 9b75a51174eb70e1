#pragma once
// A second advert network's hook, kept live but inert: it picks its ad units at start and
// listens to the advert game events, and does nothing with them beyond a log line.
#include <string>

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class AdmobController {
  public:
    struct AdUnits {
        std::string banner;
        std::string interstitial;
        std::string rewarded;
    };

    // Start-up hook, before any scene.
    static void InitializeAds();
    static bool isEnabled() { return _isEnabled; }
    static const AdUnits& adUnits() { return _adUnits; }

    static void RequestBanner(const Orvak::Common::GameEvents::GameEventInfo&);
    static void DestroyBanner(const Orvak::Common::GameEvents::GameEventInfo&);
    static void RequestInterstitial(const Orvak::Common::GameEvents::GameEventInfo&) {}
    static void RequestRewarded(const Orvak::Common::GameEvents::GameEventInfo&) {}

    static void Reset();

  private:
    static inline bool _isEnabled = false;
    static inline AdUnits _adUnits;
};
