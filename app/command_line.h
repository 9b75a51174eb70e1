#pragma once
#include <optional>
#include <string>

struct CommandLine {
    bool headless = false;
    int frames = -1;  // run until closed
    std::string profileDir;
    std::string dataDir;
    std::string logLevel = "info";
    std::optional<unsigned> seed;
    bool dev = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;  // PNG written during frame `atFrame`
    int atFrame = 1;
    std::string script;                    // scripted input
    std::string scene;                     // first scene instead of the boot scene (development)
    std::string platform = "LinuxPlayer";  // the run-time platform the game behaves as
    std::string language;                  // device language for tests: "ja_JP" or "Japanese"
    int frameTimes = 0;                    // log where the time went every N frames (0: never)
};

// Parses argv; on --help or a bad option prints and returns the exit code to use.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out);
