#pragma once
// The game server's clock, so that the timed reward does not depend on the device clock.
// Replies come on the main thread; the request runs on the persistent routine host.
#include <functional>
#include <string>

#include "common/utility/secure_event.h"
#include "engine/core/date_time.h"
#include "engine/core/routine.h"

class ServerTime {
  public:
    using DateTime = engine::DateTime;
    using TimeCallback = std::function<void(DateTime)>;

    // Hours between two claims of the timed reward.
    static constexpr double requiredElapsedTime = 1.0;
    // Plain key of the preference store: the server time of the last claim, ISO-8601 UTC.
    static constexpr const char* claimKey = "serverTime";
    // Path of the clock on the configured server.
    static constexpr const char* timePath = "Quarb/serverTime.php";

    // The claim may be taken now (the server time, true).
    static Orvak::Common::Utility::SecureEvent<DateTime, bool>& canShowAdsEvent();
    // Hours still to wait.
    static Orvak::Common::Utility::SecureEvent<double>& requiredTimeEvent();
    static Orvak::Common::Utility::SecureEvent<DateTime>& timeReceivedEvent();
    // No usable time came back (no server, a transport error, a reply that is not a time).
    static Orvak::Common::Utility::SecureEvent<>& failedToGetTimeEvent();

    // The clock's address on the configured server; empty when none is configured.
    static std::string timeUrl();

    // Asks for the time; the answer reaches `timeReceivedEvent`.
    static void RequestTime();
    // Asks for the time and compares it with the stored claim.
    static void RequestCompareTime();
    static engine::Routine GetRequest(std::string uri, TimeCallback callback);
    // Reads a reply body; a time raises `timeReceivedEvent` and calls the callback.
    static void CheckElapsedTime(const std::string& text, const TimeCallback& callback);
    static void CompareTime(DateTime serverTime);

    static void Reset();
};
