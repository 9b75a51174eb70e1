#pragma once
// Free coins for a rewarded advert once the server clock says the cooldown is over. Only a
// server answer makes the reward available; a failed clock, a countdown that ran out or a fresh
// claim never does. A claim is stored under "serverTime" as the time of the server's last answer
// plus the real time since, in ISO-8601 UTC.
#include <chrono>
#include <optional>
#include <string>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/popups/game_popup_modal.h"

class UI_TimedRewardAd : public engine::Behaviour {
    ENGINE_TYPE(UI_TimedRewardAd, engine::Behaviour)
  public:
    static constexpr int kRewardCoins = 10;

    engine::Ref<engine::Template> _dialogTemplate;
    engine::Ref<engine::ui::RectTransform> _root;
    engine::Ref<engine::GameObject> _icon;
    engine::Ref<engine::ui::Text> _timerText;
    engine::Ref<Orvak::Glossa::GlossaData> _freeCoins;
    engine::Ref<Orvak::Glossa::GlossaData> _freeCoinsMessage;
    engine::Ref<Orvak::Glossa::GlossaData> _reward;
    engine::Ref<Orvak::Glossa::GlossaData> _rewardMessage;

    bool canShowAds() const { return _canShowAds; }
    double timeToWait() const { return _timeToWait; }

    // The server clock's answers.
    void CanShowAdsReceived(engine::DateTime serverTime, bool canShow);
    void RequiredTimeReceived(double hours);
    // The rewarded advert watched to the end.
    void AdFinished();
    void RewardAdPrompt();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    void RequestCompareTime();
    bool _canShowAds = false;
    std::optional<engine::DateTime> _timeRewardClaimed;
    std::chrono::steady_clock::time_point _answeredAt;
    double _timeToWait = 0.0;
    engine::Ref<GamePopup_Modal> _modal;
};
