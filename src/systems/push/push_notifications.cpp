/*
 * Creates the push back end from a start-up hook and owns it until Reset; callers elsewhere see
 * only the interface.
 */
#include "systems/push/push_notifications.h"

#include "engine/core/startup_hooks.h"
#include "systems/push/push_notification_one_signal.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "PushNotifications",
                                          &PushNotifications::Initialize);
const engine::StaticResetRegistrar g_reset("PushNotifications", &PushNotifications::Reset);
}  // namespace

// Assigning the pointer destroys any earlier back end before the new one starts.
void PushNotifications::Initialize() {
    _pushNotificationSystem = std::make_unique<PushNotification_OneSignal>();
    _pushNotificationSystem->StartInitialization();
}
