#include "systems/authentication/authentication.h"

#include "common/save/save_services.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "Authentication",
                                          &Authentication::Initialize);
const engine::StaticResetRegistrar g_reset("Authentication", &Authentication::Reset);
}  // namespace

Authentication::StateData& Authentication::State() {
    static StateData s;
    return s;
}

Orvak::Common::Utility::SecureEvent<bool>& Authentication::userAuthenticatedEvent() {
    return SaveServices::userAuthenticatedEvent();
}

void Authentication::Initialize() {
    engine::Log::Error("\n======== AUTHENTICATING ========\n");
    Authenticate();
}

void Authentication::Authenticate(std::function<void(bool)> callback) {
    auto& s = State();
    if (!s.authenticator) {
        engine::Log::Error("Platform Authenticator is null. No api calls will be made");
        return;
    }
    s.authenticator->Authenticate([callback = std::move(callback)](bool success) {
        engine::Log::Info("Authentication Complete: {}", success ? "True" : "False");
        if (callback) callback(success);
        userAuthenticatedEvent().Invoke(success);
    });
}

bool Authentication::isInitialized() {
    auto& s = State();
    return s.authenticator && s.authenticator->isAuthenticated();
}

void Authentication::Reset() {
    State().authenticator.reset();
}
