#pragma once
// Runs the real executable and collects its exit code and log.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/image.h"
#include "support/engine_fixture.h"

namespace quarb_test {

// The foyer road, as a player plays it once the entry cinematic lets go: search the coat
// cabinet, take the slime vacuum where it lands, clear the three slimes off the front door and
// open it; the house cinematic carries the player into the hall, and the road ends once it lets go.
constexpr const char* kFoyerScript =
    R"(# the foyer road: the coat cabinet's vacuum, the front door's three slimes, the door
walkto CoatCabinet_0 20s
face CoatCabinet_0
key e
wait 80
face Pickup_SlimeVac
key e
waitfor log "picked up SlimeVac" 10s
face C01_SlimeLock/DoorSlime0
hold f 3s
face C01_SlimeLock/DoorSlime1
hold f 3s
face C01_SlimeLock/DoorSlime2
hold f 3s
waitfor log "every slime is gone; the door unlocks" 5s
face FrontDoor_C01
key e
waitfor state Gameplay.Cinematic 10s
waitfor state Gameplay.FreeRoam 60s
)";

// From the debug road's start (the entry cinematic) into the hall.
inline const std::string kIntoTheHallScript =
    std::string("waitfor state Gameplay.FreeRoam 60s\n") + kFoyerScript;

struct GameRun {
    int exitCode = -1;
    std::string log;  // the log file in the profile directory
};

inline GameRun RunGame(const std::string& args, const std::filesystem::path& profile,
                       const std::string& prefix = "") {
    // GL drivers keep allocations until exit: the child's leak report is not the test's concern.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + prefix + " \"" QUARB_EXECUTABLE "\" " + args +
                      " --profile-dir \"" + profile.string() + "\" > \"" + (profile / "stdout.txt").string() +
                      "\" 2>&1";
    int status = std::system(cmd.c_str());
    GameRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(profile / "quarb.log");
    std::stringstream ss;
    ss << in.rdbuf();
    run.log = ss.str();
    return run;
}

// The run's five door codes in the order of their doors, as the registry logs them when it makes
// them.
inline std::vector<std::string> DoorCodes(const std::string& log) {
    static const std::regex line(R"(\[info\] [A-Z] \| ([0-9]{4})\n)");
    std::vector<std::string> codes;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        if (codes.size() < 5) codes.push_back((*it)[1]);
    return codes;
}

// Script lines typing `code` into an open keypad and confirming it.
inline std::string Typed(const std::string& code) {
    std::string keys;
    for (char c : code)
        keys += std::string("key ") + c + "\nwait 1\n";
    return keys + "key return\n";
}

// `code` with its last digit changed: a wrong code.
inline std::string WrongCode(std::string code) {
    code.back() = static_cast<char>('0' + (code.back() - '0' + 1) % 10);
    return code;
}

// Error lines other than those the services log at error level on purpose: the sign-in banner,
// the cloud save's steps and the banner's readiness.
inline std::string UnexpectedErrors(const std::string& log) {
    std::string out;
    std::size_t at = 0;
    while ((at = log.find("[error]", at)) != std::string::npos) {
        std::size_t end = log.find('\n', at);
        std::string line = log.substr(at, end == std::string::npos ? std::string::npos : end - at);
        bool banner = line == "[error] " && log.compare(end + 1, 8, "========") == 0;
        const bool diagnostic =
            line.find("Platform Authenticator is null") != std::string::npos ||
            line.find("===================== Cloud Save Open Save Data") != std::string::npos ||
            line.find("===================== SAVE DATA WRITTEN Success") != std::string::npos ||
            line.find("Banner ready: ") != std::string::npos;
        if (!banner && !diagnostic) out += line + "\n";
        at += 7;
    }
    return out;
}

// The first of `lines` that the log lacks after the ones before it; empty when all are there in
// that order.
inline std::string MissingInOrder(const std::string& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (auto& line : lines) {
        auto found = log.find(line, at);
        if (found == std::string::npos) return line;
        at = found;
    }
    return {};
}

// A picture that shows something: more than a handful of distinct colours, not one colour over
// nearly all of it (the splash is mostly black by design) and, unless `darkAllowed`, more than a
// sliver that is not black.
inline void ExpectDrawn(const std::filesystem::path& png, int width, int height, bool darkAllowed = true) {
    auto img = engine::Image::ReadFile(png.string());
    ASSERT_TRUE(img.ok()) << png << ": " << img.error();
    EXPECT_EQ(img->width, width) << png;
    EXPECT_EQ(img->height, height) << png;
    std::map<uint32_t, int> colours;
    int lit = 0;
    for (int y = 0; y < img->height; y += 4)
        for (int x = 0; x < img->width; x += 4) {
            auto c = img->At(x, y);
            ++colours[static_cast<uint32_t>((c.x >> 3) << 10 | (c.y >> 3) << 5 | (c.z >> 3))];
            if (c.x > 24 || c.y > 24 || c.z > 24) ++lit;
        }
    int most = 0;
    for (auto& [c, n] : colours)
        most = std::max(most, n);
    const int samples = (img->width / 4) * (img->height / 4);
    EXPECT_GT(colours.size(), 8u) << png;
    EXPECT_LT(most, samples * 98 / 100) << png;
    if (!darkAllowed) {
        EXPECT_GT(lit, samples / 20) << png << ": nearly black";
    }
}

}  // namespace quarb_test
