/*
 * Starts the push service with the configured app id and a fixed set of options, and hands it the
 * callback for opened notifications. The permission prompt is switched off here, so starting up
 * does not itself request one.
 */
#include "systems/push/push_notification_one_signal.h"

#include "engine/core/log.h"
#include "engine/platform/services_config.h"

void PushNotification_OneSignal::StartInitialization() {
    engine::LocalPushService::Options options;
    options.verboseLog = true;
    options.inAppAlerts = false;
    options.promptForPermission = false;
    options.openLaunchUrlsInApp = false;
    // Notifications that come while the game is in front show as system notifications.
    options.showInForeground = true;
    engine::LocalPushService::Start(engine::ServicesConfig::Get().pushAppId, options,
                                    &HandleNotificationOpened);
}

// Start takes a handler, and this one deliberately ignores its argument.
void PushNotification_OneSignal::HandleNotificationOpened(const engine::LocalPushService::Notification&) {}

// Only logs the player's answer; no state depends on it.
void PushNotification_OneSignal::OneSignal_promptForPushNotificationsResponse(bool accepted) {
    engine::Log::Info("OneSignal_promptForPushNotificationsResponse: {}", accepted ? "True" : "False");
}
