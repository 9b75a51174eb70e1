/*
 * Keeps the parsers for added script commands by name, along with two optional callbacks, and
 * reads the numbers and durations used in script lines. Each store is created on first use, so
 * registrars that run during static initialisation can fill it whatever the order of the source
 * files.
 */
#include "engine/input/script_command.h"

#include <charconv>
#include <map>

#include <fmt/format.h>

namespace engine {
namespace {

std::map<std::string, ScriptCommandParser>& Parsers() {
    static std::map<std::string, ScriptCommandParser> parsers;
    return parsers;
}

std::function<std::string()>& ContextFn() {
    static std::function<std::string()> context;
    return context;
}

std::function<void()>& WatcherFn() {
    static std::function<void()> watcher;
    return watcher;
}

}  // namespace

// The whole string must be consumed: "1.5s" stops at the "s" and fails, though `out` may already
// hold 1.5. Spaces and a leading "+" are refused too.
bool ParseScriptFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

void ScriptCommands::Register(const std::string& name, ScriptCommandParser parser) {
    // Registering a name again replaces its parser.
    Parsers()[name] = std::move(parser);
}

const ScriptCommandParser* ScriptCommands::Find(const std::string& name) {
    auto it = Parsers().find(name);
    // The pointer stays valid as other names are added, because map entries do not move.
    return it == Parsers().end() ? nullptr : &it->second;
}

void ScriptCommands::SetContext(std::function<std::string()> context) {
    ContextFn() = std::move(context);
}

std::string ScriptCommands::Context() {
    return ContextFn() ? ContextFn()() : std::string();
}

void ScriptCommands::SetWatcher(std::function<void()> watcher) {
    WatcherFn() = std::move(watcher);
}

void ScriptCommands::Watch() {
    if (WatcherFn()) WatcherFn()();
}

std::string ScriptDuration::ToString() const {
    return seconds >= 0.0 ? fmt::format("{:g} s", seconds) : fmt::format("{} frames", frames);
}

// On failure both `i` and `out` keep their values, so the caller can try the token as something
// else.
bool ParseScriptDuration(const std::vector<std::string>& t, size_t& i, ScriptDuration& out) {
    if (i >= t.size()) return false;
    std::string a = t[i];
    std::string unit;
    if (i + 1 < t.size() && (t[i + 1] == "s" || t[i + 1] == "seconds" || t[i + 1] == "second" ||
                             t[i + 1] == "frames" || t[i + 1] == "frame")) {
        unit = t[i + 1];
    }
    // An attached "s" counts only without a separate unit, so "5s frames" fails as a number.
    bool suffixS = !a.empty() && a.back() == 's' && unit.empty();
    if (suffixS) a.pop_back();
    float v;
    if (!ParseScriptFloat(a, v) || v < 0) return false;
    if (suffixS || unit == "s" || unit == "seconds" || unit == "second") {
        out = {0, v};
    } else {
        // Frames must be whole: "12" passes, "1.5 frames" does not. The -1.0 below marks the
        // duration as counted in frames.
        if (v != static_cast<float>(static_cast<int>(v))) return false;
        out = {static_cast<int>(v), -1.0};
    }
    i += unit.empty() ? 1 : 2;
    return true;
}

}  // namespace engine
