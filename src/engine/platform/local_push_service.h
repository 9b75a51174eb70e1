#pragma once
// The push-notification SDK, as a local stand-in: no notifications reach this machine. Starting
// it logs that it is local; OpenNotification plays what the SDK does when the player taps a
// notification (tests, debug aids).
#include <functional>
#include <map>
#include <string>

namespace engine {

class LocalPushService {
  public:
    struct Notification {
        std::string title;
        std::string body;
        std::string launchUrl;
        std::map<std::string, std::string> data;
    };
    struct Options {
        bool verboseLog = false;
        bool inAppAlerts = false;
        bool promptForPermission = true;
        bool openLaunchUrlsInApp = true;
        bool showInForeground = false;
    };
    using OpenedHandler = std::function<void(const Notification&)>;

    static void Start(const std::string& appId, Options options, OpenedHandler opened);
    static bool started();
    static const std::string& appId();
    static const Options& options();

    // As if the player had tapped a notification: the opened handler hears it.
    static void OpenNotification(const Notification& notification);

    static void Reset();
};

}  // namespace engine
