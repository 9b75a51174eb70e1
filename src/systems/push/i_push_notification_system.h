#pragma once
// A push-notification back end.
class IPushNotificationSystem {
  public:
    virtual ~IPushNotificationSystem() = default;
    virtual void StartInitialization() = 0;
};
