/*
 * Checks a link, records it and, unless the run is headless, starts xdg-open on it as a separate
 * process. Open puts every link through IsWebLink first, so a refused one is neither recorded nor
 * started. The record is a list shared by the whole process, which grows until Reset clears it.
 */
#include "engine/platform/browser.h"

#include <spawn.h>

#include <cctype>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

extern char** environ;

namespace engine {

namespace {
const StaticResetRegistrar g_reset("Browser", &Browser::Reset);
std::vector<std::string>& Opened() {
    static std::vector<std::string> opened;
    return opened;
}

bool StartsWith(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool Browser::IsWebLink(const std::string& url) {
    std::string rest;
    if (StartsWith(url, "https://"))
        rest = url.substr(8);
    else if (StartsWith(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty() || rest[0] == '/') return false;
    // No blanks or control characters: what reaches the opener is one plain link.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

bool Browser::Open(const std::string& url) {
    if (!IsWebLink(url)) {
        Log::Warning("Browser (local stand-in): \"{}\" is not an http(s) link; not opened", url);
        return false;
    }
    Opened().push_back(url);
    if (Application::isHeadless()) {
        Log::Info("Browser (local stand-in): headless run, recorded {}", url);
        return true;
    }
    Log::Info("Browser (local stand-in): opening {} with xdg-open", url);
    // Not waited for: the browser may run long after the game.
    char prog[] = "xdg-open";
    // argv takes writable characters and url is const, so a copy is passed.
    std::string arg = url;
    char* argv[] = {prog, arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself instead of setting errno.
    if (int err = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ); err != 0)
        Log::Error("Browser (local stand-in): cannot start xdg-open: error {}", err);
    return true;
}

const std::vector<std::string>& Browser::opened() {
    return Opened();
}

void Browser::Reset() {
    Opened().clear();
}

}  // namespace engine
