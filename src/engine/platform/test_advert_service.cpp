/*
 * Plays out an advert session from a clock, a few state flags and a queue of events. Initialize
 * fixes the start time, and readiness is worked out by comparing the clock with it. The show,
 * close and click calls check and change the flags, then queue their outcome through Raise instead
 * of calling the game directly. AfterUpdate moves the countdown on and delivers events queued in
 * earlier frames to the callback of their format. Refresh copies the flags to the overlay. A show
 * before Initialize has run and its delay has passed is answered with ShowFail.
 */
#include "engine/platform/test_advert_service.h"

#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/test_advert_overlay.h"

namespace engine {

namespace {

constexpr const char* kTag = "test adverts (local stand-in)";

// Builds the log text for one kind. The never case is tested first, so its delay is not looked at;
// a delay is cut to whole seconds, so 2.9 reads "ready after 2 s".
std::string Describe(const AdvertKindSettings& s) {
    std::string ready = s.never() ? "never ready"
                        : s.readyAfterSeconds <= 0.0f
                            ? "ready"
                            : "ready after " + std::to_string(static_cast<int>(s.readyAfterSeconds)) + " s";
    return ready + (s.outcome == AdvertOutcome::Fail ? ", fails" : ", completes");
}

}  // namespace

const char* AdvertFormatName(AdvertFormat f) {
    switch (f) {
        case AdvertFormat::Banner:
            return "banner";
        case AdvertFormat::Interstitial:
            return "interstitial";
        case AdvertFormat::RewardedVideo:
            return "rewarded video";
    }
    return "?";
}

const char* AdvertEventName(AdvertEvent e) {
    switch (e) {
        case AdvertEvent::Close:
            return "Close";
        case AdvertEvent::Finish:
            return "Finish";
        case AdvertEvent::Click:
            return "Click";
        case AdvertEvent::ShowSuccess:
            return "ShowSuccess";
        case AdvertEvent::ShowFail:
            return "ShowFail";
    }
    return "?";
}

TestAdvertService::TestAdvertService(const ServicesConfig& config)
    : config_(config),
      finishAtOnce_(Application::isHeadless()),
      overlay_("templates/platform/TestAdverts.json", kTag) {}

TestAdvertService::~TestAdvertService() = default;

// Null when there is no current engine or the service has not been added to it, so callers must
// check.
TestAdvertService* TestAdvertService::Find() {
    return Engine::HasCurrent() ? Engine::Current().Get<TestAdvertService>() : nullptr;
}

// Creates the service on first use and hands its ownership to the current engine, which must
// therefore exist. The raw pointer is taken before the move empties the unique_ptr.
TestAdvertService& TestAdvertService::Get() {
    if (auto* s = Find()) return *s;
    auto service = std::make_unique<TestAdvertService>(ServicesConfig::Get());
    auto* raw = service.get();
    Engine::Current().AddSubsystem(std::move(service));
    return *raw;
}

double TestAdvertService::Now() const {
    return Time::realtimeAsDouble();
}

void TestAdvertService::Initialize() {
    // A repeated call must not push the start time back.
    if (started_) return;
    started_ = true;
    startAt_ = Now() + config_.advertStartDelaySeconds;
    lastUpdate_ = Now();
    Log::Info("{}: starting in {} s; banner {}, interstitial {}, rewarded video {}", kTag,
              config_.advertStartDelaySeconds, Describe(config_.banner), Describe(config_.interstitial),
              Describe(config_.rewardedVideo));
}

bool TestAdvertService::isInitialized() const {
    return started_ && Now() >= startAt_;
}

void TestAdvertService::SetCallback(AdvertFormat format, Callback callback) {
    // The enum value is the array index, so callbacks_ needs one slot for each AdvertFormat. A new
    // callback replaces the old one, and also receives events already queued for that format.
    callbacks_[static_cast<size_t>(format)] = std::move(callback);
}

// Changes only this service's own copy of the configuration. Readiness and outcome are read from
// it at each query, so the next show call already follows the new settings.
void TestAdvertService::SetSettings(AdvertFormat format, AdvertKindSettings settings) {
    switch (format) {
        case AdvertFormat::Banner:
            config_.banner = settings;
            break;
        case AdvertFormat::Interstitial:
            config_.interstitial = settings;
            break;
        case AdvertFormat::RewardedVideo:
            config_.rewardedVideo = settings;
            break;
    }
}

const AdvertKindSettings& TestAdvertService::Settings(AdvertFormat f) const {
    switch (f) {
        case AdvertFormat::Banner:
            return config_.banner;
        case AdvertFormat::Interstitial:
            return config_.interstitial;
        case AdvertFormat::RewardedVideo:
            break;
    }
    return config_.rewardedVideo;
}

bool TestAdvertService::IsReady(AdvertFormat format) const {
    const auto& s = Settings(format);
    // The kind's delay counts from the end of the start delay, not from Initialize: with a start
    // delay of 2 s and readyAfterSeconds of 5, the kind is ready 7 s after Initialize.
    return isInitialized() && !s.never() && Now() >= startAt_ + s.readyAfterSeconds;
}

void TestAdvertService::Raise(AdvertFormat format, AdvertEvent event, std::string error) {
    // The frame number stamped here is what makes AfterUpdate hold the event back until a later
    // frame.
    pending_.push_back({format, event, std::move(error), Time::frameCount()});
}

void TestAdvertService::ShowBanner() {
    if (!IsReady(AdvertFormat::Banner))
        return Raise(AdvertFormat::Banner, AdvertEvent::ShowFail, "no banner is ready");
    if (Settings(AdvertFormat::Banner).outcome == AdvertOutcome::Fail)
        return Raise(AdvertFormat::Banner, AdvertEvent::ShowFail,
                     "the banner is set to fail in services.json");
    // A banner already on screen raises no second ShowSuccess. The readiness and outcome checks
    // come first, so a repeated call can still raise ShowFail, and the banner then stays up.
    if (bannerShowing_) return;
    bannerShowing_ = true;
    Raise(AdvertFormat::Banner, AdvertEvent::ShowSuccess);
    Refresh();
}

// The game's way to take the banner down: unlike CloseBanner, the player's way, it raises no
// event.
void TestAdvertService::HideBanner() {
    if (!bannerShowing_) return;
    bannerShowing_ = false;
    Refresh();
}

void TestAdvertService::CloseBanner() {
    if (!bannerShowing_) return;
    bannerShowing_ = false;
    Raise(AdvertFormat::Banner, AdvertEvent::Close);
    Refresh();
}

// The checks run from the most general reason to the most specific, so the error names the first
// obstacle. IsReady also covers the start, but testing that separately gives it its own message. A
// refused show leaves an advert that is already playing untouched.
void TestAdvertService::ShowFullScreen(AdvertFormat format) {
    if (!isInitialized()) return Raise(format, AdvertEvent::ShowFail, "the advert SDK has not started yet");
    if (playing_) return Raise(format, AdvertEvent::ShowFail, "another advert is playing");
    if (!IsReady(format)) return Raise(format, AdvertEvent::ShowFail, "no advert is ready");
    if (Settings(format).outcome == AdvertOutcome::Fail)
        return Raise(format, AdvertEvent::ShowFail, "the advert is set to fail in services.json");
    Raise(format, AdvertEvent::ShowSuccess);
    Log::Info("{}: showing a test {}", kTag, AdvertFormatName(format));
    // This path never sets playing_ or touches the overlay. The events are queued in the order a
    // watched advert gives them, ShowSuccess, Finish, Close, and arrive together in a later frame.
    if (finishAtOnce_) {
        // Nobody watches a headless run: the advert is over at once, watched to the end.
        if (format == AdvertFormat::RewardedVideo) Raise(format, AdvertEvent::Finish);
        Raise(format, AdvertEvent::Close);
        return;
    }
    playing_ = true;
    playingFormat_ = format;
    secondsLeft_ = config_.advertCountdownSeconds;
    finished_ = false;
    Refresh();
}

void TestAdvertService::CloseAdvert() {
    if (!playing_) return;
    // Clearing playing_ also stops the countdown in AfterUpdate, which is why a rewarded video
    // closed early never raises Finish.
    playing_ = false;
    Log::Info("{}: {} closed{}", kTag, AdvertFormatName(playingFormat_), finished_ ? "" : " early");
    Raise(playingFormat_, AdvertEvent::Close);
    Refresh();
}

void TestAdvertService::ClickAdvert() {
    if (playing_) Raise(playingFormat_, AdvertEvent::Click);
}

void TestAdvertService::AfterUpdate() {
    const double now = Now();
    const auto dt = static_cast<float>(now - lastUpdate_);
    // Updated even while nothing plays, so that an advert's first step does not subtract the idle
    // time before it was shown.
    lastUpdate_ = now;
    if (playing_ && !finished_) {
        secondsLeft_ = std::max(0.0f, secondsLeft_ - dt);
        if (secondsLeft_ <= 0.0f) {
            // finished_ makes this happen once per advert. The advert stays on screen, with
            // playing_ still true, until CloseAdvert is called, so Finish is queued ahead of
            // Close.
            finished_ = true;
            if (playingFormat_ == AdvertFormat::RewardedVideo) Raise(playingFormat_, AdvertEvent::Finish);
        }
        Refresh();
    }
    // What a frame raised is heard from the next one.
    const int64_t frame = Time::frameCount();
    // Events are split off before any callback runs, because a callback may show or close an
    // advert and so append to pending_. Such new events carry this frame's number and wait for a
    // later one. Both lists keep the order in which events were raised.
    std::vector<Pending> due, keep;
    for (auto& p : pending_)
        (p.frame < frame ? due : keep).push_back(std::move(p));
    pending_ = std::move(keep);
    for (auto& p : due) {
        Log::Info("{}: {} {}{}{}", kTag, AdvertFormatName(p.format), AdvertEventName(p.event),
                  p.error.empty() ? "" : ": ", p.error);
        // An event whose format has no callback is logged and then dropped.
        if (auto& cb = callbacks_[static_cast<size_t>(p.format)]) cb(p.event, p.error);
    }
}

void TestAdvertService::Refresh() {
    // With nothing to show and no overlay yet, there is no need to ask for one. An existing
    // overlay is still updated, since that is how its panels get hidden.
    if (!bannerShowing_ && !playing_ && !overlay_.exists()) return;
    auto* o = overlay_.get();
    if (!o) return;
    const bool rewarded = playingFormat_ == AdvertFormat::RewardedVideo;
    // Rounded up, so 4.2 s left reads "5 s" and 0 is not shown while time remains. Once an
    // interstitial's countdown has run out, its text is left empty.
    const int seconds = static_cast<int>(std::ceil(secondsLeft_));
    std::string countdown;
    if (rewarded)
        countdown = finished_ ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
    else if (!finished_)
        countdown = std::to_string(seconds) + " s";
    const std::string close = rewarded && !finished_ ? "Close early (no reward)" : "Close";
    o->Show(bannerShowing_, playing_,
            rewarded ? "Test advert (rewarded video)" : "Test advert (interstitial)", countdown, close,
            underAge_);
}

}  // namespace engine
