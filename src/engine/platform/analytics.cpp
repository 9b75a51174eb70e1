/*
 * Turns each event into one line of JSON text and appends it to a file that is opened and closed
 * within the call. A small shared state remembers the path, whether it was announced and whether a
 * failure was logged, so both messages come once until Reset or SetFile clears them. With no path,
 * the event goes to the debug log only.
 */
#include "engine/platform/analytics.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/date_time.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

namespace engine {

namespace {

struct State {
    // Unset means not looked up yet; a set but empty path means the lookup found no profile
    // directory.
    std::optional<std::filesystem::path> file;
    bool announced = false;
    bool failureLogged = false;
};

State& S() {
    static State s;
    return s;
}

const StaticResetRegistrar g_reset("Analytics", &Analytics::Reset);

}  // namespace

std::filesystem::path Analytics::file() {
    auto& s = S();
    if (!s.file) {
        const std::string profile = Application::persistentDataPath();
        s.file =
            profile.empty() ? std::filesystem::path() : std::filesystem::path(profile) / "analytics.jsonl";
    }
    return *s.file;
}

void Analytics::SetFile(std::filesystem::path f) {
    auto& s = S();
    s = State{};
    if (!f.empty()) s.file = std::move(f);
}

void Analytics::Reset() {
    S() = State{};
}

void Analytics::SendCustomEvent(const std::string& name, const Parameters& params) {
    Json p = Json::object();
    // A key given twice keeps its last value, since p is an object: level 3, then level 4, leaves
    // level 4.
    for (auto& [key, value] : params)
        std::visit([&, &key = key](const auto& v) { p[key] = v; }, value);
    const Json line = {{"time", ToIso8601(UtcNow())}, {"name", name}, {"params", p}};
    const std::string text = line.dump() + "\n";

    auto& s = S();
    const auto path = file();
    if (path.empty()) {
        Log::Debug("analytics (local stand-in): {} (no profile directory, not kept)",
                   text.substr(0, text.size() - 1));
        return;
    }
    if (!s.announced) {
        s.announced = true;
        Log::Info("analytics (local stand-in): events go to {}", path.string());
    }
    // Opened for each event: a line is on disk before the call returns, whatever comes after.
    FILE* f = std::fopen(path.c_str(), "a");
    bool ok = f && std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
    // Saved before fclose, which may overwrite errno.
    const int err = errno;
    if (f && std::fclose(f) != 0) ok = false;
    // Later events still try to open the file, so writing resumes once it can be written.
    if (!ok && !s.failureLogged) {
        s.failureLogged = true;
        Log::Error("analytics (local stand-in): cannot write {}: {}; events are dropped", path.string(),
                   std::strerror(err));
    }
}

}  // namespace engine
