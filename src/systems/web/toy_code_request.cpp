/*
 * Redeems a typed code with a PATCH request and remembers the successful ones in a saved record.
 * RedeemCodeRequest normalises the code, refuses what can be refused locally, marks the code as in
 * flight and starts the Redeem coroutine. Redeem clears that mark, checks the reply against the
 * rewards database, answers the callback and then has SaveCode store the payload. Initialize has
 * to run first, since it creates the chunk and starts the load that fills the record.
 */
#include "systems/web/toy_code_request.h"

#include <cctype>
#include <set>

#include "common/spine/application_config_data.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/net/http_client.h"
#include "engine/platform/services_config.h"
#include "systems/inventory/rewards_database.h"
#include "systems/web/web_reply.h"

namespace {
// Both registrars hand over static methods: the hook makes the chunk before any scene, and the
// reset discards it with the rest of the state.
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::BeforeAnyScene, "ToyCodeRequest",
                                          &ToyCodeRequest::Initialize);
const engine::StaticResetRegistrar g_reset("ToyCodeRequest", &ToyCodeRequest::Reset);

// A code as the server knows it: ASCII upper case, letters, digits and hyphens; none otherwise.
std::optional<std::string> NormalisedCode(const std::string& typed) {
    // Trimming comes before the length check, so surrounding blanks don't count. " ab-12 " becomes
    // "AB-12", while "ab 12" is refused for its inner space, as is any non-ASCII byte.
    std::string code = WebReply::Trimmed(typed);
    if (code.empty() || code.size() > ToyCodeRequest::kMaxCodeLength) return std::nullopt;
    for (auto& c : code) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 'a' && u <= 'z') c = static_cast<char>(u - 'a' + 'A');
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')) return std::nullopt;
    }
    return code;
}

// Keeps letters, digits and "-._~" and writes other bytes as two hex digits: "/" is 0x2F, so 2 and
// 15 give "%2F". The unsigned type keeps the table index from going negative.
std::string PercentEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The search resumes after the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty.
std::string Replace(std::string format, const std::string& what, const std::string& with) {
    for (size_t at = format.find(what); at != std::string::npos; at = format.find(what, at + with.size()))
        format.replace(at, what.size(), with);
    return format;
}

// Codes with a request under way; this stops a second tap from sending the same code twice.
std::set<std::string>& InFlight() {
    static std::set<std::string> s;
    return s;
}

engine::Routine Redeem(engine::HttpRequest request, ToyCodeRequest::RedeemCodePayload payload,
                       ToyCodeRequest::Callback callback) {
    auto reply = engine::HttpClient::Send(std::move(request));
    co_await reply;
    // Cleared before the outcomes are told apart, so a failed attempt leaves the code free to be
    // tried again, even from within the callback.
    InFlight().erase(payload.uid);
    auto answer = [&](bool ok, const std::string& message) {
        if (callback) callback(ok, message);
    };
    if (reply->transportError()) {
        engine::Log::Error("ToyCodeRequest: redeeming {} failed: {}", payload.uid, reply->error);
        answer(false, reply->body);
        co_return;
    }
    if (reply->status != 200) {
        engine::Log::Info("ToyCodeRequest: redeeming {}: the server answered {}", payload.uid, reply->status);
        answer(false, reply->body);
        co_return;
    }
    // A reward this build does not know would be lost if the code were kept as redeemed.
    const std::string reward = WebReply::Trimmed(reply->body);
    if (!RewardsDatabase::HasReward(reward)) {
        engine::Log::Error("ToyCodeRequest: the server's reward \"{}\" for {} is not in the rewards database",
                           WebReply::Snippet(reward), payload.uid);
        answer(false, reply->body);
        co_return;
    }
    // The caller hears of the reward first; the code is recorded once the callback has returned.
    answer(true, reward);
    ToyCodeRequest::SaveCode(payload);
}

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
    // The listeners are attached before Load, so a result delivered during that call is not
    // missed.
    s.chunk->dataLoadedEvent.AddListener(+[](const RedeemedCodes& codes) { State().redeemedCodes = codes; });
    // A failed load still yields an empty record, because SaveCode stores nothing while the
    // optional is unset.
    s.chunk->failedToLoadDataEvent.AddListener(+[] { State().redeemedCodes = RedeemedCodes{}; });
    s.chunk->Load();
}

// Local refusals reach the callback before this method returns; later outcomes come from Redeem. A
// malformed code or one in flight is answered without raising codeAlreadyRedeemed.
void ToyCodeRequest::RedeemCodeRequest(const std::string& typed, const std::string& userPlatform,
                                       const std::string& userVersion, Callback callback) {
    auto answer = [&](const std::string& message) {
        if (callback) callback(false, message);
    };
    // The code goes into the address: only what a code can be is sent.
    const auto code = NormalisedCode(typed);
    if (!code) return answer("Invalid code: " + typed + " ");
    const auto& services = engine::ServicesConfig::Get();
    auto* app = ApplicationConfigData::instance();
    const ServerConfigData* server = app ? app->serverConfig.get() : nullptr;
    if (!server || server->redeemUrl.empty() || services.serverHost.empty() || services.apiKey.empty()) {
        // A missing key beside a configured host is logged as an error; a build without a host
        // just gets the refusal.
        if (server && !services.serverHost.empty() && services.apiKey.empty())
            engine::Log::Error(
                "ToyCodeRequest: no API key (services.json \"server.apiKey\" or QUARB_SERVER_KEY)");
        answer("ServerConfig is null: " + *code + " ");
        codeAlreadyRedeemedEvent().Invoke();
        return;
    }
    if (!CanRedeem(*code)) {
        answer("You have already redeemed: " + *code + " ");
        codeAlreadyRedeemedEvent().Invoke();
        return;
    }
    if (InFlight().count(*code)) return answer("Already redeeming: " + *code + " ");

    RedeemCodePayload payload{*code, userPlatform, userVersion};
    engine::HttpRequest request;
    request.method = "PATCH";
    // A format of "codes/{0}" and the code "AB-12" give "codes/AB-12" after the host and a slash.
    request.url = services.serverHost + "/" + Replace(server->redeemUrl, "{0}", PercentEncode(*code));
    request.headers = {
        {"Content-Type", "application/json"}, {"Accept", "application/json"}, {"X-Api-key", services.apiKey}};
    request.body = engine::ToJsonText(payload);
    request.timeoutSeconds = services.serverTimeoutSeconds;
    // Marked before the routine starts, because Redeem's erase has to come after this insert or
    // the code would stay blocked.
    InFlight().insert(*code);
    Orvak::Common::Utility::CoroutineRunner::RunCoroutine(
        Redeem(std::move(request), payload, std::move(callback)));
}

// An exact comparison is enough: both the code asked about by RedeemCodeRequest and the stored
// ones have been normalised.
bool ToyCodeRequest::CanRedeem(const std::string& code) {
    const auto& r = State().redeemedCodes;
    if (!r) return true;
    for (auto& c : r->codes)
        if (c.uid == code) return false;
    return true;
}

// The repeated CanRedeem check keeps duplicates out of the record. The whole record is saved, not
// just the new entry.
void ToyCodeRequest::SaveCode(const RedeemCodePayload& codePayload) {
    auto& s = State();
    if (!s.redeemedCodes || !CanRedeem(codePayload.uid)) return;
    s.redeemedCodes->codes.push_back(codePayload);
    if (s.chunk) s.chunk->Save(*s.redeemedCodes);
}

// Leaves the record unset, so codes are not stored again until Initialize has run and its load has
// reported.
void ToyCodeRequest::Reset() {
    auto& s = State();
    s.chunk.reset();
    s.redeemedCodes.reset();
    s.codeAlreadyRedeemedEvent.RemoveAllListeners();
    InFlight().clear();
}
