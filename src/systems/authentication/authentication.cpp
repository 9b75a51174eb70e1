/*
 * Creates the platform sign-in back end, runs it and passes its answer on. Start-up first tells
 * the save services how to make a cloud back end and then signs in. The result goes to the
 * caller's callback and after it to the event owned by the save services, which this class merely
 * forwards. Each new sign-in replaces the previous back end.
 */
#include "systems/authentication/authentication.h"

#include "common/save/save_services.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/platform/services_config.h"
#include "systems/authentication/cloud_save_android.h"
#include "systems/authentication/user_authenticator_android.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Authentication",
                                          &Authentication::Initialize);
const engine::StaticResetRegistrar g_reset("Authentication", &Authentication::Reset);
}  // namespace

Authentication::StateData& Authentication::State() {
    static StateData s;
    return s;
}

// Forwards to the one event of the save services, so listeners added through either class hear the
// same results.
Orvak::Common::Utility::SecureEvent<bool>& Authentication::userAuthenticatedEvent() {
    return SaveServices::userAuthenticatedEvent();
}

void Authentication::Initialize() {
    engine::Log::Error("\n======== AUTHENTICATING ========\n");
    // Every chunk makes its cloud back end from this after a successful sign-in.
    SaveServices::SetCloudSaveSystemFactory([] { return std::make_shared<CloudSave_Android>(); });
    // Comes after the factory is set, since the sign-in may answer at once and its listeners may
    // need the factory.
    Authenticate();
}

void Authentication::Authenticate(std::function<void(bool)> callback) {
    auto& s = State();
    // A device without the games service has no back end at all.
    if (engine::ServicesConfig::Get().signIn == engine::SignInOutcome::None)
        s.authenticator.reset();
    else
        s.authenticator = std::make_unique<UserAuthenticator_Android>();
    if (!s.authenticator) {
        engine::Log::Error("Platform Authenticator is null. No api calls will be made");
        return;
    }
    // The callback is moved into the closure because the answer can arrive after this call has
    // returned.
    s.authenticator->Authenticate([callback = std::move(callback)](bool success) {
        engine::Log::Info("Authentication Complete: {}", success ? "True" : "False");
        if (callback) callback(success);
        userAuthenticatedEvent().Invoke(success);
    });
}

// False before the first sign-in and after Reset, since there is no back end then.
bool Authentication::isInitialized() {
    auto& s = State();
    return s.authenticator && s.authenticator->isAuthenticated();
}

void Authentication::Reset() {
    State().authenticator.reset();
}
