#pragma once
// Redeems toy codes against the game server: the server answers with the id of a reward, which
// the caller pays out. Codes redeemed on this device are kept in the record "redeemedCodes".
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/save/save_chunk.h"
#include "common/utility/secure_event.h"
#include "engine/core/archive.h"

class ToyCodeRequest {
  public:
    // The longest code the server knows; a longer one is refused unsent.
    static constexpr size_t kMaxCodeLength = 32;

    // The request body, and the entry kept for a redeemed code.
    struct RedeemCodePayload {
        std::string uid;  // the code, upper case
        std::string platform;
        std::string version;

        void Serialize(engine::Archive& a) {
            a("uid", uid);
            a("platform", platform);
            a("version", version);
        }
    };
    struct RedeemedCodes {
        std::vector<RedeemCodePayload> codes;
        void Serialize(engine::Archive& a) { a("codes", codes); }
    };

    // Called once, on the main thread: on success the message is the reward id, otherwise the
    // reason (the server's reply text, which holds "updating" when the game must be updated).
    using Callback = std::function<void(bool success, const std::string& message)>;

    // Start-up hook, before any scene: makes the chunk and loads it.
    static void Initialize();

    static void RedeemCodeRequest(const std::string& code, const std::string& userPlatform,
                                  const std::string& userVersion, Callback callback);
    // No record yet, or the code is not among the stored ones.
    static bool CanRedeem(const std::string& code);
    static void SaveCode(const RedeemCodePayload& codePayload);

    // A request was refused on this device (no server, already redeemed).
    static Orvak::Common::Utility::SecureEvent<>& codeAlreadyRedeemedEvent();
    static const std::optional<RedeemedCodes>& redeemedCodes() { return State().redeemedCodes; }
    static SaveChunk<RedeemedCodes>* chunk() { return State().chunk.get(); }

    static void Reset();

  private:
    struct StateData {
        std::unique_ptr<SaveChunk<RedeemedCodes>> chunk;
        std::optional<RedeemedCodes> redeemedCodes;
        Orvak::Common::Utility::SecureEvent<> codeAlreadyRedeemedEvent;
    };
    static StateData& State();
};
