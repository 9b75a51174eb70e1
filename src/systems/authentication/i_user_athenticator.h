#pragma once
// A games-service sign-in back end.
#include <functional>

class IUserAthenticator {
  public:
    using Callback = std::function<void(bool success)>;

    virtual ~IUserAthenticator() = default;
    virtual bool isAuthenticated() const = 0;
    // Answers later, on the main thread.
    virtual void Authenticate(Callback successCallback) = 0;
};
