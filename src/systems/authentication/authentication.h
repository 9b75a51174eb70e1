#pragma once
// Signs the player in to the games service once before any scene (and again on demand) and
// announces the result; after a successful sign-in the save chunks also write to the cloud.
#include <functional>
#include <memory>

#include "common/utility/secure_event.h"
#include "systems/authentication/i_user_athenticator.h"

class Authentication {
  public:
    // Start-up hook, before any scene.
    static void Initialize();
    // Makes a new back end and signs in; the callback (when given) and then
    // `userAuthenticatedEvent` hear the result.
    static void Authenticate(std::function<void(bool)> callback = {});
    // A back end exists and reports the player signed in.
    static bool isInitialized();

    // The save chunks' sign-in event (raised with the result of every sign-in).
    static Orvak::Common::Utility::SecureEvent<bool>& userAuthenticatedEvent();
    static IUserAthenticator* authenticator() { return State().authenticator.get(); }

    static void Reset();

  private:
    struct StateData {
        std::unique_ptr<IUserAthenticator> authenticator;
    };
    static StateData& State();
};
