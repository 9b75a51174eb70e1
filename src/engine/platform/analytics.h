#pragma once
// The analytics event service, as a local stand-in: each custom event is one JSON line
// {"time", "name", "params"} appended to <profile>/analytics.jsonl and flushed at once. It needs
// nothing of the scenes, so events sent while the game quits are kept too.
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Analytics {
  public:
    using Value = std::variant<bool, int, float, std::string>;
    // In the order given.
    using Parameters = std::vector<std::pair<std::string, Value>>;

    static void SendCustomEvent(const std::string& name, const Parameters& params = {});
    // The file events go to; empty when the run has no profile directory.
    static std::filesystem::path file();
    // Sends to another file (tests); empty: the profile's again.
    static void SetFile(std::filesystem::path file);
    static void Reset();
};

}  // namespace engine
