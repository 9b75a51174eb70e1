/*
 * Turns services.json into one settings object that is kept for the run. Get fills the cache on
 * first use: it finds the file, Load reads and parses it, and FromJson copies field after field
 * over the struct's defaults with the help of Reader. Set puts a ready object in the cache
 * instead, and Reset empties it so that the next Get reads the file again. Failures on the way are
 * logged and end in defaults, so callers get usable settings without having to check for an error.
 */
#include "engine/platform/services_config.h"

#include <cstdlib>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/net/http_client.h"

namespace engine {

namespace {

// Empty means not read yet, which is different from holding defaults: Get loads only when it is
// empty, so a Set made before the first Get keeps the file from being read.
std::optional<ServicesConfig>& Current() {
    static std::optional<ServicesConfig> c;
    return c;
}

const StaticResetRegistrar g_reset("ServicesConfig", &ServicesConfig::Reset);

// Reads the fields of one object, naming each problem by its path in the file.
class Reader {
  public:
    Reader(std::string origin) : origin_(std::move(origin)) {}

    // Only logs. The default survives because the callers leave their output untouched when they
    // report a problem, so a new reader method must check before it assigns.
    void Bad(const std::string& path, const std::string& why) {
        Log::Error("{}: field \"{}\": {}; the default applies", origin_, path, why);
    }

    // Null both for an absent object and for a wrong type, but only the wrong type is logged. The
    // result points into parent and is valid only as long as parent is.
    const Json* Object(const Json& parent, const char* key, const std::string& path) {
        auto it = parent.find(key);
        if (it == parent.end()) return nullptr;
        if (!it->is_object()) {
            Bad(path, "expected an object");
            return nullptr;
        }
        return &*it;
    }

    // Catches misspelt names, which would otherwise silently leave a default in place. The path is
    // put directly before the key, so it must bring its own dot: "server." and "hots" are logged
    // as "server.hots".
    void Keys(const Json& obj, const std::string& path, std::initializer_list<const char*> known) {
        for (auto& [k, v] : obj.items()) {
            bool found = false;
            for (auto* n : known)
                found = found || k == n;
            if (!found) Log::Warning("{}: field \"{}{}\" is not known and is ignored", origin_, path, k);
        }
    }

    void String(const Json& obj, const char* key, const std::string& path, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_string()) return Bad(path, "expected a string");
        out = it->get<std::string>();
    }

    // The type test comes first because get<double> throws on a string. The bounds are included: 0
    // and 3600 pass, while -1 or 3601 is logged and out stays as it was.
    void Seconds(const Json& obj, const char* key, const std::string& path, float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 3600.0)
            return Bad(path, "expected a number of seconds from 0 to 3600");
        out = it->get<float>();
    }

    // The two fields are judged separately, so a bad "ready" does not stop "outcome" from being
    // read. "never" is stored as -1, the negative value that AdvertKindSettings::never() looks
    // for; a number below 0 is refused, so the word is the only way to get it from the file.
    // "ready": 3 gives 3 seconds, and "ready": "ready" gives 0.
    void Advert(const Json& parent, const char* key, const std::string& path, AdvertKindSettings& out) {
        const Json* o = Object(parent, key, path);
        if (!o) return;
        Keys(*o, path + ".", {"ready", "outcome"});
        if (auto it = o->find("ready"); it != o->end()) {
            if (it->is_string() && *it == "ready")
                out.readyAfterSeconds = 0.0f;
            else if (it->is_string() && *it == "never")
                out.readyAfterSeconds = -1.0f;
            else if (it->is_number() && it->get<double>() >= 0.0 && it->get<double>() <= 3600.0)
                out.readyAfterSeconds = it->get<float>();
            else
                Bad(path + ".ready", "expected \"ready\", \"never\" or a number of seconds from 0 to 3600");
        }
        if (auto it = o->find("outcome"); it != o->end()) {
            if (it->is_string() && *it == "complete")
                out.outcome = AdvertOutcome::Complete;
            else if (it->is_string() && *it == "fail")
                out.outcome = AdvertOutcome::Fail;
            else
                Bad(path + ".outcome", "expected \"complete\" or \"fail\"");
        }
    }

  private:
    std::string origin_;
};

}  // namespace

const char* SignInOutcomeName(SignInOutcome o) {
    switch (o) {
        case SignInOutcome::Success:
            return "success";
        case SignInOutcome::Failure:
            return "failure";
        case SignInOutcome::None:
            return "none";
    }
    return "?";
}

std::filesystem::path ServicesConfig::DefaultFile() {
    const std::string profile = Application::persistentDataPath();
    return profile.empty() ? std::filesystem::path() : std::filesystem::path(profile) / "services.json";
}

// The reference points into the cache: a later Set changes what it shows, and Reset ends the
// object it refers to, so it should not be kept across a Reset.
const ServicesConfig& ServicesConfig::Get() {
    auto& c = Current();
    if (!c) {
        // Without a profile directory an empty object still goes through FromJson, so that the key
        // from the environment is applied.
        const auto file = DefaultFile();
        c = file.empty() ? FromJson(Json::object(), "services.json") : Load(file);
    }
    return *c;
}

void ServicesConfig::Set(ServicesConfig config) {
    Current() = std::move(config);
}

void ServicesConfig::Reset() {
    Current().reset();
}

ServicesConfig ServicesConfig::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as missing and
    // gives the defaults without a log line.
    if (!std::filesystem::exists(file, ec)) return FromJson(Json::object(), file.string());
    auto text = ReadTextFile(file);
    if (!text) {
        Log::Error("{}; the services run with their defaults", text.error());
        return FromJson(Json::object(), file.string());
    }
    // The parser's own message quotes the text, which may hold the key: only the place is told.
    Json j;
    try {
        j = Json::parse(*text);
    } catch (const Json::parse_error& e) {
        Log::Error("{}: not valid JSON (at byte {}); the services run with their defaults", file.string(),
                   e.byte);
        return FromJson(Json::object(), file.string());
    }
    // Valid JSON may also be an array or a bare number, which has no named fields to read.
    if (!j.is_object()) {
        Log::Error("{}: expected an object; the services run with their defaults", file.string());
        return FromJson(Json::object(), file.string());
    }
    return FromJson(j, file.string());
}

// Load ends here on its failure paths too, with an empty object, so the environment's key applies
// whatever state the file is in. An environment variable that is set but empty does not replace
// the file's key.
ServicesConfig ServicesConfig::FromJson(const Json& j, const std::string& origin) {
    ServicesConfig c;
    Reader r(origin);
    r.Keys(j, "", {"server", "gamesService", "adverts", "push"});
    if (const Json* server = r.Object(j, "server", "server")) {
        r.Keys(*server, "server.", {"host", "apiKey", "timeout"});
        std::string host;
        r.String(*server, "host", "server.host", host);
        while (!host.empty() && host.back() == '/')
            host.pop_back();
        if (!host.empty()) {
            if (auto s = HttpClient::CheckUrl(host + "/"); !s)
                r.Bad("server.host", s.error());
            else
                c.serverHost = host;
        }
        r.String(*server, "apiKey", "server.apiKey", c.apiKey);
        r.Seconds(*server, "timeout", "server.timeout", c.serverTimeoutSeconds);
    }
    if (const Json* games = r.Object(j, "gamesService", "gamesService")) {
        r.Keys(*games, "gamesService.", {"directory", "signIn"});
        r.String(*games, "directory", "gamesService.directory", c.gamesServiceDirectory);
        if (auto it = games->find("signIn"); it != games->end()) {
            if (it->is_string() && *it == "success")
                c.signIn = SignInOutcome::Success;
            else if (it->is_string() && *it == "failure")
                c.signIn = SignInOutcome::Failure;
            else if (it->is_string() && *it == "none")
                c.signIn = SignInOutcome::None;
            else
                r.Bad("gamesService.signIn", "expected \"success\", \"failure\" or \"none\"");
        }
    }
    if (const Json* ads = r.Object(j, "adverts", "adverts")) {
        r.Keys(*ads, "adverts.", {"startDelay", "countdown", "banner", "interstitial", "rewardedVideo"});
        r.Seconds(*ads, "startDelay", "adverts.startDelay", c.advertStartDelaySeconds);
        r.Seconds(*ads, "countdown", "adverts.countdown", c.advertCountdownSeconds);
        r.Advert(*ads, "banner", "adverts.banner", c.banner);
        r.Advert(*ads, "interstitial", "adverts.interstitial", c.interstitial);
        r.Advert(*ads, "rewardedVideo", "adverts.rewardedVideo", c.rewardedVideo);
    }
    if (const Json* push = r.Object(j, "push", "push")) {
        r.Keys(*push, "push.", {"appId"});
        r.String(*push, "appId", "push.appId", c.pushAppId);
    }
    // The environment's key wins, so that a key need never be written into a file.
    if (const char* key = std::getenv("QUARB_SERVER_KEY"); key && *key) c.apiKey = key;
    return c;
}

}  // namespace engine
