#pragma once
// Starts push notifications once the first scene has loaded.
#include <memory>

#include "systems/push/i_push_notification_system.h"

class PushNotifications {
  public:
    // Start-up hook, after the first scene has loaded.
    static void Initialize();
    static IPushNotificationSystem* backend() { return _pushNotificationSystem.get(); }
    static void Reset() { _pushNotificationSystem.reset(); }

  private:
    static inline std::unique_ptr<IPushNotificationSystem> _pushNotificationSystem;
};
