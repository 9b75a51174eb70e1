/*
 * Holds the app id, options and opened handler in one shared state. Start overwrites all of it, so
 * a second call replaces the first handler; OpenNotification then calls the stored handler before
 * it returns. Reset is registered by name at static initialisation and puts the state back to not
 * started.
 */
#include "engine/platform/local_push_service.h"

#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace engine {

namespace {

struct State {
    bool started = false;
    std::string appId;
    LocalPushService::Options options;
    LocalPushService::OpenedHandler opened;
};

// Built on first use, so it does not depend on the order of static initialisation.
State& S() {
    static State s;
    return s;
}

const StaticResetRegistrar g_reset("LocalPushService", &LocalPushService::Reset);

}  // namespace

void LocalPushService::Start(const std::string& appId, Options options, OpenedHandler opened) {
    auto& s = S();
    s.started = true;
    s.appId = appId;
    s.options = options;
    s.opened = std::move(opened);
    Log::Info(
        "push notifications (local stand-in): started for app \"{}\"; no notifications reach this machine",
        appId);
}

bool LocalPushService::started() {
    return S().started;
}

const std::string& LocalPushService::appId() {
    return S().appId;
}

const LocalPushService::Options& LocalPushService::options() {
    return S().options;
}

void LocalPushService::OpenNotification(const Notification& notification) {
    auto& s = S();
    if (!s.started) {
        Log::Warning(
            "push notifications (local stand-in): a notification was opened before the start; ignored");
        return;
    }
    Log::Info("push notifications (local stand-in): notification \"{}\" opened", notification.title);
    // Start accepts an empty handler, and calling an empty std::function would throw.
    if (s.opened) s.opened(notification);
}

void LocalPushService::Reset() {
    S() = State{};
}

}  // namespace engine
