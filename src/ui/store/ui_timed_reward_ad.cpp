#include "ui/store/ui_timed_reward_ad.h"

#include <ctime>

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/profile/coins.h"

ENGINE_REGISTER_TYPE(UI_TimedRewardAd);
ENGINE_UI_OPERATION(UI_TimedRewardAd, RewardAdPrompt);

void UI_TimedRewardAd::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_dialogTemplate", _dialogTemplate);
    a("_root", _root);
    a("_icon", _icon);
    a("_timerText", _timerText);
    a("_freeCoins", _freeCoins);
    a("_freeCoinsMessage", _freeCoinsMessage);
    a("_reward", _reward);
    a("_rewardMessage", _rewardMessage);
}

std::string UI_TimedRewardAd::ToIso8601(Clock::time_point t) {
    std::time_t secs = Clock::to_time_t(t);
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

void UI_TimedRewardAd::Start() {
    RequestCompareTime();
}

void UI_TimedRewardAd::RequestCompareTime() {
    // The server clock is not in this build: no answer comes, and the reward stays unavailable.
    engine::Log::Info("UI_TimedRewardAd: the server clock is not available; the timed reward stays unavailable");
}

void UI_TimedRewardAd::CanShowAdsReceived(Clock::time_point serverTime, bool canShow) {
    _timeRewardClaimed = serverTime;
    _answeredAt = std::chrono::steady_clock::now();
    _canShowAds = canShow;
}

void UI_TimedRewardAd::RequiredTimeReceived(double hours) {
    _timeToWait = hours * 3600.0;
    if (_timeToWait > 0.0) _canShowAds = false;
}

void UI_TimedRewardAd::Update() {
    if (auto* i = _icon.get()) i->SetActive(_canShowAds);
    if (auto* t = _timerText.get()) t->gameObject()->SetActive(!_canShowAds);
    if (_canShowAds) return;
    if (_timeToWait > 0.0) {
        _timeToWait -= engine::Time::deltaTime();
        if (auto* t = _timerText.get()) t->text = engine::text::Format::HoursMinutesSeconds(_timeToWait);
        // Run out: ask again; only the server's answer makes the reward available.
        if (_timeToWait <= 0.0) RequestCompareTime();
    }
}

void UI_TimedRewardAd::RewardAdPrompt() {
    if (!_dialogTemplate) return;
    engine::Transform* parent = _root ? _root->transform() : transform();
    auto made = engine::Engine::Current().scenes().Instantiate(_dialogTemplate->path(), parent);
    if (!made) {
        engine::Log::Error("UI_TimedRewardAd: {}", made.error());
        return;
    }
    _modal = (*made)->GetComponent<GamePopup_Modal>();
    if (!_modal) return;
    // Adverts are not in this build either: the reward is only offered once both exist.
    constexpr bool adsInitialized = false;
    if (adsInitialized && _canShowAds) {
        _modal->Initialize(_freeCoins.get(), _freeCoinsMessage.get(), true);
        _modal->AddButtonEvents({}, {}, true);
        return;
    }
    RequestCompareTime();
    _modal->Initialize(_reward.get(), _rewardMessage.get(), false);
    _modal->AddButtonEvents({}, {}, true);
}

void UI_TimedRewardAd::AdFinished(bool completed) {
    if (!completed) return;
    Coins::AddCoins(kRewardCoins);
    _canShowAds = false;
    if (!_timeRewardClaimed) {
        engine::Log::Warning("UI_TimedRewardAd: no server time to claim against; the claim is not stored");
        return;
    }
    auto since = std::chrono::steady_clock::now() - _answeredAt;
    auto claim = *_timeRewardClaimed + std::chrono::duration_cast<Clock::duration>(since);
    engine::PlayerPrefs::SetString(kServerTimeKey, ToIso8601(claim));
    if (auto s = engine::PlayerPrefs::Save(); !s) engine::Log::Error("UI_TimedRewardAd: {}", s.error());
}
