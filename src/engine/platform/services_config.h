#pragma once
// Settings of the game server and of the local stand-ins for the phone's services, read from
// services.json in the profile directory. The API key may come from QUARB_SERVER_KEY instead; it
// is never logged. A missing file gives the defaults; a bad field is logged with the file and
// the field, and keeps its default; the file itself is never written.
//
//   {
//     "server": {"host": "http://127.0.0.1:8642", "apiKey": "...", "timeout": 10},
//     "gamesService": {"directory": "/path/shared/by/profiles", "signIn": "success"},
//     "adverts": {"startDelay": 0.5, "countdown": 5,
//                 "banner": {"ready": "ready"}, "interstitial": {"ready": 3, "outcome": "fail"},
//                 "rewardedVideo": {"ready": "never"}},
//     "push": {"appId": "..."}
//   }
#include <filesystem>
#include <string>

#include "engine/core/json.h"

namespace engine {

enum class SignInOutcome { Success, Failure, None };
enum class AdvertOutcome { Complete, Fail };

struct AdvertKindSettings {
    // Seconds after the advert service has started until this kind is ready; negative: never.
    float readyAfterSeconds = 0.0f;
    AdvertOutcome outcome = AdvertOutcome::Complete;

    bool never() const { return readyAfterSeconds < 0.0f; }
};

struct ServicesConfig {
    // Scheme, host and port of the game server, without a trailing slash; empty: none.
    std::string serverHost;
    std::string apiKey;
    // How long one exchange with the server may take.
    float serverTimeoutSeconds = 10.0f;
    // Where the local games service keeps its store; empty: <profile>/games-service. Profiles
    // that name the same directory are one account.
    std::string gamesServiceDirectory;
    // "none": this device has no games service.
    SignInOutcome signIn = SignInOutcome::Success;
    float advertStartDelaySeconds = 0.5f;
    // How long a full-screen test advert plays before it counts as watched.
    float advertCountdownSeconds = 5.0f;
    AdvertKindSettings banner;
    AdvertKindSettings interstitial;
    AdvertKindSettings rewardedVideo;
    std::string pushAppId = "local-push-app";

    // The settings of this run, read on first use from the profile directory.
    static const ServicesConfig& Get();
    // Replaces the settings of this run (tests).
    static void Set(ServicesConfig config);
    // Reads a file; problems are logged, the fields concerned keep their defaults.
    static ServicesConfig Load(const std::filesystem::path& file);
    static ServicesConfig FromJson(const Json& j, const std::string& origin);
    static std::filesystem::path DefaultFile();
    static void Reset();
};

const char* SignInOutcomeName(SignInOutcome o);

}  // namespace engine
