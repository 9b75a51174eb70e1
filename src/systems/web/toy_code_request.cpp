#include "systems/web/toy_code_request.h"

#include "engine/core/startup_hooks.h"

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "ToyCodeRequest",
                                          &ToyCodeRequest::Initialize);
const engine::StaticResetRegistrar g_reset("ToyCodeRequest", &ToyCodeRequest::Reset);
}  // namespace

ToyCodeRequest::StateData& ToyCodeRequest::State() {
    // Never destroyed: the chunk must not outlive, at exit, the sign-in event it listens to.
    static StateData& s = *new StateData;
    return s;
}

Orvak::Common::Utility::SecureEvent<>& ToyCodeRequest::codeAlreadyRedeemedEvent() {
    return State().codeAlreadyRedeemedEvent;
}

void ToyCodeRequest::Initialize() {
    auto& s = State();
    s.chunk = std::make_unique<SaveChunk<RedeemedCodes>>("redeemedCodes");
    s.chunk->dataLoadedEvent.AddListener(+[](const RedeemedCodes& codes) { State().redeemedCodes = codes; });
    s.chunk->failedToLoadDataEvent.AddListener(+[] { State().redeemedCodes = RedeemedCodes{}; });
    s.chunk->Load();
}

void ToyCodeRequest::RedeemCodeRequest(const std::string& code, const std::string&, const std::string&,
                                       Callback callback) {
    if (callback) callback(false, "ServerConfig is null: " + code + " ");
}

bool ToyCodeRequest::CanRedeem(const std::string& code) {
    const auto& r = State().redeemedCodes;
    if (!r) return true;
    for (auto& c : r->codes)
        if (c.uid == code) return false;
    return true;
}

void ToyCodeRequest::SaveCode(const RedeemCodePayload& codePayload) {
    auto& s = State();
    if (!s.redeemedCodes) return;
    s.redeemedCodes->codes.push_back(codePayload);
    if (s.chunk) s.chunk->Save(*s.redeemedCodes);
}

void ToyCodeRequest::Reset() {
    auto& s = State();
    s.chunk.reset();
    s.redeemedCodes.reset();
    s.codeAlreadyRedeemedEvent.RemoveAllListeners();
}
