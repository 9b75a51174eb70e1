#pragma once
// The advert-mediation SDK, as a local stand-in that shows test adverts: a banner at the bottom
// centre and full-screen "Test advert"s with a countdown and a close button
// ("TestAdvertClose"). services.json sets when each kind is ready (at once, never, or some
// seconds after the start, which itself comes after a delay) and whether showing it completes or
// fails. A rewarded video finishes when its countdown has run out and closes with the button;
// closed earlier, it only closes. Headless runs show nothing: an advert that shows is over at
// once. The under-age-of-consent flag the game sets is shown on every advert.
//
// Callbacks come on the main thread, from the frame after the call that caused them.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/platform/platform_overlay.h"
#include "engine/platform/services_config.h"
#include "engine/platform/test_advert_overlay.h"

namespace engine {

enum class AdvertFormat { Banner, Interstitial, RewardedVideo };
enum class AdvertEvent { Close, Finish, Click, ShowSuccess, ShowFail };
const char* AdvertFormatName(AdvertFormat f);
const char* AdvertEventName(AdvertEvent e);

class TestAdvertService final : public Subsystem {
  public:
    using Callback = std::function<void(AdvertEvent, const std::string& error)>;

    explicit TestAdvertService(const ServicesConfig& config);
    ~TestAdvertService() override;

    static TestAdvertService& Get();
    static TestAdvertService* Find();

    // Starts the SDK; it counts as initialised after the start delay.
    void Initialize();
    bool isInitialized() const;
    void SetCallback(AdvertFormat format, Callback callback);
    void SetUnderAgeOfConsent(bool underAge) { underAge_ = underAge; }
    bool underAgeOfConsent() const { return underAge_; }

    bool IsReady(AdvertFormat format) const;
    // Changes a kind's readiness and outcome while running (tests, debug aids).
    void SetSettings(AdvertFormat format, AdvertKindSettings settings);
    // Whether a shown advert is over at once (headless runs) or plays its countdown.
    void SetFinishAtOnce(bool atOnce) { finishAtOnce_ = atOnce; }
    void ShowBanner();
    void HideBanner();
    bool bannerShowing() const { return bannerShowing_; }
    void ShowInterstitial() { ShowFullScreen(AdvertFormat::Interstitial); }
    void ShowRewardedVideo() { ShowFullScreen(AdvertFormat::RewardedVideo); }

    // The full-screen advert on screen, if any.
    bool playing() const { return playing_; }
    AdvertFormat playingFormat() const { return playingFormat_; }
    float secondsLeft() const { return secondsLeft_; }
    // The player's buttons.
    void CloseAdvert();
    void ClickAdvert();
    void CloseBanner();

    const char* name() const override { return "TestAdvertService"; }
    void AfterUpdate() override;

  private:
    double Now() const;
    void Raise(AdvertFormat format, AdvertEvent event, std::string error = {});
    const AdvertKindSettings& Settings(AdvertFormat f) const;
    void ShowFullScreen(AdvertFormat format);
    void Refresh();

    ServicesConfig config_;
    bool started_ = false;
    bool finishAtOnce_ = false;
    double startAt_ = 0.0;
    bool underAge_ = false;
    std::array<Callback, 3> callbacks_;
    struct Pending {
        AdvertFormat format;
        AdvertEvent event;
        std::string error;
        int64_t frame;
    };
    std::vector<Pending> pending_;
    bool bannerShowing_ = false;
    bool playing_ = false;
    AdvertFormat playingFormat_ = AdvertFormat::Interstitial;
    float secondsLeft_ = 0.0f;
    bool finished_ = false;
    double lastUpdate_ = 0.0;
    PlatformOverlay<TestAdvertOverlay> overlay_;
};

}  // namespace engine
