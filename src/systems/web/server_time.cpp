#include "systems/web/server_time.h"

#include "engine/core/startup_hooks.h"

using Orvak::Common::Utility::SecureEvent;

namespace {

struct Events {
    SecureEvent<engine::DateTime, bool> canShowAds;
    SecureEvent<double> requiredTime;
    SecureEvent<engine::DateTime> timeReceived;
    SecureEvent<> failedToGetTime;
};

Events& State() {
    static Events e;
    return e;
}

const engine::StaticResetRegistrar g_reset("ServerTime", &ServerTime::Reset);

}  // namespace

SecureEvent<engine::DateTime, bool>& ServerTime::canShowAdsEvent() {
    return State().canShowAds;
}
SecureEvent<double>& ServerTime::requiredTimeEvent() {
    return State().requiredTime;
}
SecureEvent<engine::DateTime>& ServerTime::timeReceivedEvent() {
    return State().timeReceived;
}
SecureEvent<>& ServerTime::failedToGetTimeEvent() {
    return State().failedToGetTime;
}

std::string ServerTime::timeUrl() {
    return {};
}

void ServerTime::RequestTime() {
    failedToGetTimeEvent().Invoke();
}

void ServerTime::RequestCompareTime() {
    failedToGetTimeEvent().Invoke();
}

engine::Routine ServerTime::GetRequest(std::string, TimeCallback) {
    failedToGetTimeEvent().Invoke();
    co_return;
}

void ServerTime::CheckElapsedTime(const std::string&, const TimeCallback&) {
    failedToGetTimeEvent().Invoke();
}

void ServerTime::CompareTime(DateTime serverTime) {
    canShowAdsEvent().Invoke(serverTime, true);
}

void ServerTime::Reset() {
    auto& e = State();
    e.canShowAds.RemoveAllListeners();
    e.requiredTime.RemoveAllListeners();
    e.timeReceived.RemoveAllListeners();
    e.failedToGetTime.RemoveAllListeners();
}
