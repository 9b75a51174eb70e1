// CLI11 is heavy to compile: it is included here only.
#include "command_line.h"

#include <CLI/CLI.hpp>

#include <limits>

// Fills `out` in place: an option that is not given leaves its field at the default set in
// CommandLine. An empty result means the program goes on; a value means the caller has to end with
// it, and that value can be 0, so callers must test whether there is one, not whether it is
// non-zero.
std::optional<int> ParseCommandLine(int argc, char** argv, CommandLine& out) {
    // Ranges of the option's own type, so a message names the real bounds.
    constexpr int kIntMax = std::numeric_limits<int>::max();
    CLI::App app{"Quarb: a first-person horror adventure in a farmhouse at night."};
    app.add_flag("--headless", out.headless, "Run without a window or a sound device");
    // The range applies to a value that is given, so the default of -1 (no limit) stays out of the
    // user's reach, while 0 is accepted and runs no frame at all.
    app.add_option("--frames", out.frames, "Stop cleanly after N frames")->check(CLI::Range(0, kIntMax));
    app.add_option("--profile-dir", out.profileDir, "Where the saved profile and the log live");
    app.add_option("--data-dir", out.dataDir, "The game's data directory");
    app.add_option("--log-level", out.logLevel, "trace, debug, info, warning, error or off")
        ->check(CLI::IsMember({"trace", "debug", "info", "warning", "error", "off"}));
    app.add_option("--seed", out.seed, "Seed of the game's random numbers");
    app.add_flag("--dev", out.dev, "Development run: debug prints and overlays");
    app.add_option("--width", out.width, "Window width")->check(CLI::Range(320, 7680));
    app.add_option("--height", out.height, "Window height")->check(CLI::Range(240, 4320));
    auto* shot = app.add_option("--screenshot", out.screenshot, "Write the frame to this PNG file and go on");
    // Tied to --screenshot: giving --at-frame alone is a parse error, while --screenshot alone
    // captures frame 1, the field's default.
    app.add_option("--at-frame", out.atFrame, "The frame --screenshot captures, counted from 1")
        ->check(CLI::Range(1, kIntMax))
        ->needs(shot);
    app.add_option("--script", out.script, "Drive the input from a script file (see README.md)")
        ->check(CLI::ExistingFile);
    app.add_option("--scene", out.scene, "Start in this scene instead of the boot scene");
    app.add_option("--platform", out.platform,
                   "Behave as this run-time platform (LinuxPlayer, Android, IPhonePlayer)")
        ->check(CLI::IsMember({"LinuxPlayer", "WindowsPlayer", "OSXPlayer", "Android", "IPhonePlayer"}));
    // Not checked during parsing; main hands the text to the device language override and ends
    // with code 2 if that refuses it.
    app.add_option("--language", out.language,
                   "Device language to start with, as a locale (ja_JP) or a language name (Japanese)");
    app.add_option("--frame-times", out.frameTimes,
                   "Log every N frames how long each phase of a frame took on average")
        ->check(CLI::Range(1, kIntMax));
    try {
        // CLI11 reports --help through the same exception type as a bad option. exit() prints the
        // help or the message and returns the matching code, 0 for help.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    return std::nullopt;
}
