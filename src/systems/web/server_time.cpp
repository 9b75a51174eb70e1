/*
 * Fetches the time from the configured server over HTTP and passes it on through events held in
 * one static state. GetRequest runs as a coroutine; a valid reply goes to CheckElapsedTime, which
 * raises timeReceived and then calls the optional callback. RequestCompareTime passes CompareTime
 * as that callback, which weighs the time against the stored claim and raises either canShowAds or
 * requiredTime. A request that yields no time ends in failedToGetTime.
 */
#include "systems/web/server_time.h"

#include <chrono>
#include <utility>

#include "common/utility/coroutine_runner.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/net/http_client.h"
#include "engine/platform/services_config.h"
#include "engine/storage/player_prefs.h"
#include "systems/web/web_reply.h"

using Orvak::Common::Utility::SecureEvent;

namespace {

struct Events {
    SecureEvent<engine::DateTime, bool> canShowAds;
    SecureEvent<double> requiredTime;
    SecureEvent<engine::DateTime> timeReceived;
    SecureEvent<> failedToGetTime;
};

// Built on first use, so it is ready whichever static initialiser or caller asks first.
Events& State() {
    static Events e;
    return e;
}

const engine::StaticResetRegistrar g_reset("ServerTime", &ServerTime::Reset);

void Failed(const std::string& why) {
    engine::Log::Error("ServerTime: {}", why);
    State().failedToGetTime.Invoke();
}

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

// A host "h" gives "h/Quarb/serverTime.php"; the empty result makes GetRequest stop before it
// sends anything.
std::string ServerTime::timeUrl() {
    const auto& host = engine::ServicesConfig::Get().serverHost;
    return host.empty() ? std::string() : host + "/" + timePath;
}

void ServerTime::RequestTime() {
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(GetRequest(timeUrl(), nullptr));
}

void ServerTime::RequestCompareTime() {
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(GetRequest(timeUrl(), &ServerTime::CompareTime));
}

// Takes its arguments by value: they must live in the coroutine frame across the wait, when the
// caller's own may be gone.
engine::Routine ServerTime::GetRequest(std::string uri, TimeCallback callback) {
    if (uri.empty()) {
        // A build without a server is normal on this machine: said once, not as an error.
        static bool told = false;
        // The exchange returns the old flag, so the first call warns and later ones stay silent;
        // the event below is still raised each time.
        if (!std::exchange(told, true))
            engine::Log::Warning(
                "ServerTime: no game server is set (services.json, \"server.host\"); no clock");
        State().failedToGetTime.Invoke();
        co_return;
    }
    engine::HttpRequest request;
    request.url = uri;
    request.timeoutSeconds = engine::ServicesConfig::Get().serverTimeoutSeconds;
    auto reply = engine::HttpClient::Send(request);
    co_await reply;
    if (reply->transportError()) {
        Failed("GET " + uri + " failed: " + reply->error);
        co_return;
    }
    // Only a plain 200 whose text is a time counts: an error page is no clock.
    const std::string text = WebReply::Trimmed(reply->body);
    if (reply->status != 200 || !engine::ParseIso8601(text)) {
        Failed("GET " + uri + " answered " + std::to_string(reply->status) + " \"" +
               WebReply::Snippet(reply->body) + "\", which is not an ISO-8601 time");
        co_return;
    }
    CheckElapsedTime(text, callback);
}

void ServerTime::CheckElapsedTime(const std::string& text, const TimeCallback& callback) {
    const auto time = engine::ParseIso8601(WebReply::Trimmed(text));
    if (!time) {
        Failed("\"" + WebReply::Snippet(text) + "\" is not an ISO-8601 time");
        return;
    }
    // Listeners hear the time before the callback runs, so timeReceived comes ahead of whatever
    // CompareTime raises.
    timeReceivedEvent().Invoke(*time);
    if (callback) callback(*time);
}

void ServerTime::CompareTime(DateTime serverTime) {
    if (engine::PlayerPrefs::HasKey(claimKey)) {
        const std::string stored = engine::PlayerPrefs::GetString(claimKey);
        if (const auto claim = engine::ParseIso8601(stored)) {
            const double hours = std::chrono::duration<double, std::ratio<3600>>(serverTime - *claim).count();
            // With a claim at 10:00 and a server time of 10:15, 0.25 hours have passed and 0.75
            // are reported. A claim two hours ahead gives -2, hence 3 hours, which the minimum
            // cuts to 1. At exactly one hour the claim is free.
            if (hours < requiredElapsedTime) {
                // A claim from the future (a clock set back) waits one cooldown at most.
                requiredTimeEvent().Invoke(std::min(requiredElapsedTime, requiredElapsedTime - hours));
                return;
            }
        } else {
            engine::Log::Error(
                "ServerTime: the stored claim \"{}\" is not an ISO-8601 time; it counts as none",
                WebReply::Snippet(stored));
        }
    }
    // Reached with no stored claim, an unreadable one, or one at least an hour old.
    canShowAdsEvent().Invoke(serverTime, true);
}

// Drops the listeners but keeps the event objects, so references handed out earlier stay valid.
void ServerTime::Reset() {
    auto& e = State();
    e.canShowAds.RemoveAllListeners();
    e.requiredTime.RemoveAllListeners();
    e.timeReceived.RemoveAllListeners();
    e.failedToGetTime.RemoveAllListeners();
}
