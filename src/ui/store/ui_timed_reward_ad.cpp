/*
 * Shows whether a rewarded advert is available, counts down while it is not, and pays out once it
 * was watched. Awake subscribes to ServerTime and Start asks it; the two answer handlers set
 * _canShowAds and _timeToWait, which Update turns into the icon or the countdown. RewardAdPrompt
 * offers the advert or a plain message. A watched advert ends in AdFinished, which locks the
 * reward again and stores the claim.
 */
#include "ui/store/ui_timed_reward_ad.h"

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/ads/ads.h"
#include "systems/profile/coins.h"
#include "systems/web/server_time.h"
#include "ui/ui_templates.h"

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

// Subscribing comes before the request in Start, so even an immediate answer finds its listener.
void UI_TimedRewardAd::Awake() {
    ServerTime::canShowAdsEvent().AddListener(this, &UI_TimedRewardAd::CanShowAdsReceived);
    ServerTime::requiredTimeEvent().AddListener(this, &UI_TimedRewardAd::RequiredTimeReceived);
}

void UI_TimedRewardAd::Start() {
    RequestCompareTime();
}

void UI_TimedRewardAd::OnDestroy() {
    ServerTime::canShowAdsEvent().RemoveListener(this, &UI_TimedRewardAd::CanShowAdsReceived);
    ServerTime::requiredTimeEvent().RemoveListener(this, &UI_TimedRewardAd::RequiredTimeReceived);
}

void UI_TimedRewardAd::RequestCompareTime() {
    ServerTime::RequestCompareTime();
}

// The server's time and the local steady clock are noted as a pair; AdFinished needs both to work
// out the claim time.
void UI_TimedRewardAd::CanShowAdsReceived(engine::DateTime serverTime, bool canShow) {
    _timeRewardClaimed = serverTime;
    _answeredAt = std::chrono::steady_clock::now();
    _canShowAds = canShow;
}

// Hours become seconds: 1.5 gives 5400. A positive wait locks the reward, but zero or less doesn't
// unlock it; that is left to CanShowAdsReceived.
void UI_TimedRewardAd::RequiredTimeReceived(double hours) {
    _timeToWait = hours * 3600.0;
    if (_timeToWait > 0.0) _canShowAds = false;
}

void UI_TimedRewardAd::Update() {
    if (auto* i = _icon.get()) i->SetActive(_canShowAds);
    if (auto* t = _timerText.get()) t->gameObject()->SetActive(!_canShowAds);
    if (_canShowAds) return;
    // Once the wait has run out this test fails, so the request below goes out once per countdown
    // and not on each frame.
    if (_timeToWait > 0.0) {
        _timeToWait -= engine::Time::deltaTime();
        if (auto* t = _timerText.get()) t->text = engine::text::Format::HoursMinutesSeconds(_timeToWait);
        // Run out: ask again; only the server's answer makes the reward available.
        if (_timeToWait <= 0.0) RequestCompareTime();
    }
}

void UI_TimedRewardAd::RewardAdPrompt() {
    engine::Transform* parent = _root ? _root->transform() : transform();
    _modal =
        UI_Templates::InstantiateWith<GamePopup_Modal>(_dialogTemplate.get(), parent, "UI_TimedRewardAd");
    if (!_modal) return;
    if (Ads::isInitialized() && _canShowAds) {
        _modal->Initialize(_freeCoins.get(), _freeCoinsMessage.get(), true);
        engine::Ref<UI_TimedRewardAd> self(this);
        _modal->AddButtonEvents(
            [self] {
                Ads::RequestRewardedAd(
                    [self] {
                        if (auto* r = self.get()) r->AdFinished();
                    },
                    {}, self);
            },
            {}, true);
        return;
    }
    // Refreshes the icon and countdown; this dialog shows the same message whatever the answer.
    RequestCompareTime();
    _modal->Initialize(_reward.get(), _rewardMessage.get(), false);
    _modal->AddButtonEvents({}, {}, true);
}

// Coins and lock come first, so they apply even when there is no server time to store a claim
// against.
void UI_TimedRewardAd::AdFinished() {
    Coins::AddCoins(kRewardCoins);
    _canShowAds = false;
    if (!_timeRewardClaimed) {
        engine::Log::Warning("UI_TimedRewardAd: no server time to claim against; the claim is not stored");
        return;
    }
    // The server's time of its last answer plus the real time since: the claim's own time.
    auto since = std::chrono::steady_clock::now() - _answeredAt;
    // If the server said 12:00:00 and the advert ends 90 s after that answer, the claim is
    // 12:01:30. The steady clock measures the gap, so changing the device's clock doesn't shift
    // it.
    auto claim = *_timeRewardClaimed + std::chrono::duration_cast<std::chrono::milliseconds>(since);
    engine::PlayerPrefs::SetString(ServerTime::claimKey, engine::ToIso8601(claim));
    if (auto s = engine::PlayerPrefs::Save(); !s) engine::Log::Error("UI_TimedRewardAd: {}", s.error());
}
