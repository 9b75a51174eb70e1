/*
 * Reports the sign-in state of the local games service and starts a sign-in, passing the outcome
 * to the caller's callback. The state query only looks the service up, so without one the answer
 * is simply not signed in.
 */
#include "systems/authentication/user_authenticator_android.h"

#include "engine/core/log.h"
#include "engine/platform/local_games_service.h"

bool UserAuthenticator_Android::isAuthenticated() const {
    auto* service = engine::LocalGamesService::Find();
    return service && service->isAuthenticated();
}

void UserAuthenticator_Android::Authenticate(Callback successCallback) {
    engine::Log::Info("Authenticating Android");
    // Saved games on; the stand-in asks for no e-mail and hands out no tokens.
    engine::LocalGamesService::Get().Authenticate(
        [successCallback = std::move(successCallback)](bool success) {
            engine::Log::Info("Authentication Finished with: {}", success ? "Success" : "Failed");
            // Calling an empty std::function throws, so a caller may pass no callback.
            if (successCallback) successCallback(success);
        });
}
