#pragma once
// Starts the push-notification SDK (the local stand-in on this machine) with the push service's
// app id; opened notifications change nothing in the game.
#include "engine/platform/local_push_service.h"
#include "systems/push/i_push_notification_system.h"

class PushNotification_OneSignal : public IPushNotificationSystem {
  public:
    void StartInitialization() override;
    static void HandleNotificationOpened(const engine::LocalPushService::Notification& result);
    static void OneSignal_promptForPushNotificationsResponse(bool accepted);
};
