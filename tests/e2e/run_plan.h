#pragma once
// A whole run of the game as a player meets it: a script in tests/e2e/runs/ played by the real
// executable from a new profile, through the front end (logos, age gate, press start, chapter and
// difficulty by taps on the named buttons) into the house. The script checks its own story
// (`waitfor`, `expect`); its header says how to play it, in lines that start with "#!":
//
//   #! chapter gamemode_farmhouse      the chapter to choose (default gamemode_farmhouse)
//   #! difficulty normal               the difficulty to tap (default normal); several
//                                      ("easy normal hard") make one run each, named
//                                      <name>_<difficulty>, and "ci" then plays the first
//   #! seed 5                          the run's seed (default 1)
//   #! frames 20000                    a limit the run must end within (default 30000)
//   #! args --dev                      more options for the game
//   #! ci                              plays in CI; the others play in `make runs`
//   #! window                          plays in a window under Xvfb; `{shots}` in the script is
//                                      the folder build/runs/<name>/ for its screenshots, where
//                                      the front end leaves main_menu.png
//   #! never TEXT                      the log must never say TEXT
//   #! dark PICTURE                    the window run's PICTURE (lives.png) may be mostly dark,
//                                      though not blank: a screen drawn over black
//   #! own                             played by a test of its own, which checks more (runs_test.cpp)
//   #! won                             the run must end won: the won title and the stats (score,
//                                      time, family or presents) on the game-over screen, and the
//                                      best record of its difficulty and chapter in the profile
//   #! pending WHAT                    waits for WHAT to land; skipped until the line goes
//
// A line `{foyer}` in the script stands for the foyer road (kFoyerScript in run_game.h): the slime vacuum
// from the coat cabinet, the three slimes on the front door, the door and the house cinematic.
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/run_game.h"

namespace quarb_test {

struct RunPlan {
    std::string name;  // the file's stem
    std::filesystem::path file;
    std::string chapter = "gamemode_farmhouse";
    std::string difficulty = "normal";
    unsigned seed = 1;
    int frames = 30000;
    std::string args;
    bool ci = false;
    bool window = false;
    bool own = false;
    bool won = false;
    std::vector<std::string> never;
    std::vector<std::string> dark;  // pictures that may be mostly dark
    std::string pending;
    std::string body;  // the script after the front end
};

// The folder of the run scripts.
std::filesystem::path RunsDir();
// Every run script, by name.
std::vector<RunPlan> AllRuns();
RunPlan ReadRun(const std::filesystem::path& file);

// The taps from the first screen to the main menu's chapter screen; a profile that has met the
// age gate (`ageGate` false) is not asked again.
std::string MainMenuScript(bool ageGate = true);
// The taps from the first screen into the house, ending once the player walks free (the
// presents chapter is bought first, with a code's coins); with `shots`, a picture of the main
// menu's chapter screen there.
std::string FrontEndScript(const std::string& chapter, const std::string& difficulty,
                           const std::filesystem::path& shots = {});

struct RunResult {
    GameRun game;
    std::string script;      // what was played
    double gameSeconds = 0;  // from the run's last line
    double wallSeconds = 0;
};
// Plays the run in `profile` (new or not); the script goes beside the profile. `prefix` goes
// before the command (a `timeout`). A presents run has the development server answer its code.
RunResult PlayRun(const RunPlan& run, const std::filesystem::path& profile, const std::string& prefix = "");

// The lines of `log` that start with `prefix` (after the log's own time and level), in order.
std::vector<std::string> LinesWith(const std::string& log, const std::string& prefix);

}  // namespace quarb_test
