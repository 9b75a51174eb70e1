/*
 * Turns script files into played games and hands back what they logged. AllRuns lists the plans,
 * with ReadRun splitting each file into settings and a body. PlayRun then puts the front-end taps
 * before that body, fills in its placeholders, writes the whole script into the profile and
 * launches the game on it. The presents chapter also needs a development server, which has to be
 * up before the game starts. LinesWith picks lines out of a log afterwards.
 */
#include "e2e/run_plan.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>

#include "dev_server.h"

namespace quarb_test {

namespace {
constexpr const char* kPresents = "gamemode_presents";
// The purchase script expects this code to pay exactly 500 coins, and the server answers from
// DefaultCodes, so the three have to agree.
constexpr const char* kCoinPackCode = "COINS500";
// Given both to the server and to the game's services.json, so the two sides hold the same key.
constexpr const char* kServerKey = "runs-key";

// A new profile has no coins, and the presents chapter is a store item: a coin pack redeemed from
// the menu host's inventory pays for it, bought in the store that its play button opens.
std::string PresentsPurchaseScript() {
    // Starts on the main menu's chapter screen and ends with DifficultyButton showing, which is
    // the button FrontEndScript taps next. The code is spliced in right after "type ", so the
    // second literal has to open with a line break.
    return R"(# the presents chapter is for sale: a code from the inventory pays the coins
tap InventoryMenuButton
waitfor InventoryRedeemButton 10s
wait 5
tap InventoryRedeemButton
waitfor InputField 10s
wait 5
type )" + std::string(kCoinPackCode) +
           R"(
key return
# a fixed wait, long enough for the reply, not a wait for it: the house then plays the same run
# whatever the server's pace
wait 60s
expect paid; 500 coins
wait 5
key return
wait 5
key return
wait 10
tap InventoryClose
wait 20
# the locked chapter's play button opens the store, which offers the chapter
tap PlayButton
waitfor ConfirmButton 10s
wait 10
tap ConfirmButton
wait 120
tap StoreClose
waitfor DifficultyButton 10s
wait 10
)";
}
}  // namespace

std::filesystem::path RunsDir() {
    return std::filesystem::path(QUARB_SOURCE_DIR) / "tests" / "e2e" / "runs";
}

// Directives are taken from any line of the file, not just the top, and are left out of the body.
// A file that cannot be opened yields the defaults and an empty body without a failure.
RunPlan ReadRun(const std::filesystem::path& file) {
    RunPlan r;
    r.name = file.stem().string();
    r.file = file;
    std::ifstream in(file);
    std::string line;
    std::ostringstream body;
    while (std::getline(in, line)) {
        // Searching backwards from position 0 can match only at the very start, so an indented
        // "#!" stays in the body.
        if (line.rfind("#!", 0) != 0) {
            body << line << '\n';
            continue;
        }
        std::istringstream words(line.substr(2));
        std::string key;
        words >> key;
        std::string rest;
        std::getline(words, rest);
        // For "#! seed 5" the rest is " 5" and becomes "5". For a bare "#! ci" it is empty, and
        // the erase does nothing.
        rest.erase(0, rest.find_first_not_of(' '));
        if (key == "chapter")
            r.chapter = rest;
        else if (key == "difficulty")
            r.difficulty = rest;
        else if (key == "seed")
            r.seed = static_cast<unsigned>(std::stoul(rest));
        else if (key == "frames")
            r.frames = std::stoi(rest);
        else if (key == "args")
            r.args = rest;
        else if (key == "ci")
            r.ci = true;
        else if (key == "window")
            r.window = true;
        else if (key == "own")
            r.own = true;
        else if (key == "won")
            r.won = true;
        else if (key == "never")
            r.never.push_back(rest);
        else if (key == "dark")
            r.dark.push_back(rest);
        else if (key == "pending")
            r.pending = rest;
        else
            ADD_FAILURE() << file << ": unknown directive \"" << key << "\"";
    }
    r.body = body.str();
    return r;
}

std::vector<RunPlan> AllRuns() {
    std::vector<RunPlan> runs;
    for (auto& e : std::filesystem::directory_iterator(RunsDir())) {
        if (e.path().extension() != ".script") continue;
        RunPlan r = ReadRun(e.path());
        // "difficulty easy normal hard": one run each, CI playing the first.
        std::istringstream words(r.difficulty);
        std::vector<std::string> modes{std::istream_iterator<std::string>(words), {}};
        // With one word or none the plan keeps its file name and its difficulty text as read.
        if (modes.size() < 2) {
            runs.push_back(r);
            continue;
        }
        // A file foo with "easy normal hard" gives foo_easy, foo_normal and foo_hard, and only
        // foo_easy keeps the ci mark.
        for (size_t i = 0; i < modes.size(); ++i) {
            RunPlan one = r;
            one.name += "_" + modes[i];
            one.difficulty = modes[i];
            one.ci = r.ci && i == 0;
            runs.push_back(one);
        }
    }
    // Directory iteration has no specified order, so sorting keeps the list the same on every
    // machine.
    std::sort(runs.begin(), runs.end(), [](auto& a, auto& b) { return a.name < b.name; });
    return runs;
}

std::string MainMenuScript(bool ageGate) {
    std::string s = R"(# the front end: two taps skip the logos, the age gate takes an age
wait 20
tap 50% 50%
wait 2
tap 50% 50%
)";
    // The wait for InputField belongs to the gate alone, so it is left out together with the
    // typing when no gate will appear.
    if (ageGate) s += "waitfor InputField 30s\ntype 20\nkey return\n";
    return s + R"(# press start opens once the legal text has faded in
wait 150
tap 50% 50%
waitfor PreviousChapter 30s
wait 10
)";
}

std::string FrontEndScript(const std::string& chapter, const std::string& difficulty,
                           const std::filesystem::path& shots) {
    std::string s = MainMenuScript();
    // Taken before any paging, so the picture shows the chapter the menu opens on, whichever one
    // the run plays.
    if (!shots.empty()) s += "screenshot " + (shots / "main_menu.png").string() + "\nwait 1\n";
    // A new profile shows the newest chapter (the last, "gamemode_presents"); the farmhouse is
    // one page back.
    if (chapter == "gamemode_farmhouse") s += "tap PreviousChapter\nwait 5\n";
    if (chapter == kPresents) s += PresentsPurchaseScript();
    // Each tap on a named button after the first follows a waitfor for that button and a short
    // pause. The last wait hands over to the run's body once the player can move.
    s += "tap DifficultyButton\nwaitfor Difficulty_" + difficulty + " 10s\nwait 5\ntap Difficulty_" +
         difficulty +
         "\nwait 5\ntap DifficultyBack\nwaitfor PlayButton 10s\nwait 5\ntap PlayButton\n"
         "# the intro, the loading screen and the entry cinematic\n"
         "waitfor state Gameplay.FreeRoam 120s\n";
    return s;
}

RunResult PlayRun(const RunPlan& run, const std::filesystem::path& profile, const std::string& prefix) {
    RunResult r;
    std::string body = run.body;
    const auto shots = std::filesystem::path(QUARB_BINARY_DIR) / "runs" / run.name;
    // Each pass searches from the start again, so the loop ends only because the inserted path
    // does not itself contain the marker. The 7 is the marker's length.
    for (size_t at; (at = body.find("{shots}")) != std::string::npos;)
        body.replace(at, 7, shots.string());
    // The marker's own line break is replaced too, making 8 characters, because kFoyerScript
    // already ends with one. ReadRun ends every body line with a break, so a marker on the last
    // line is found as well.
    for (size_t at; (at = body.find("{foyer}\n")) != std::string::npos;)
        body.replace(at, 8, kFoyerScript);
    if (run.window) {
        std::filesystem::remove_all(shots);  // no picture of an earlier run counts
        std::filesystem::create_directories(shots);
    }
    r.script = FrontEndScript(run.chapter, run.difficulty, run.window ? shots : std::filesystem::path()) +
               "# " + run.name + "\n" + body;
    // The presents chapter's coins come from a code, which the game server answers.
    std::unique_ptr<quarb_dev::DevServer> server;
    // The server is owned outside this block so that it lives through the blocking RunGame call
    // and goes away on return. Its address is written to services.json after Start and before the
    // game is launched.
    if (run.chapter == kPresents) {
        quarb_dev::DevServerConfig dev;
        dev.apiKey = kServerKey;
        dev.codes = quarb_dev::DefaultCodes();
        server = std::make_unique<quarb_dev::DevServer>(dev);
        if (server->Start() <= 0) ADD_FAILURE() << "the game server did not start";
        std::ofstream(profile / "services.json") << R"({"server": {"host": ")" << server->baseUrl()
                                                 << R"(", "apiKey": ")" << kServerKey << R"("}})";
    }
    const auto file = profile / (run.name + ".script");
    std::ofstream(file) << r.script;
    std::string args = "--seed " + std::to_string(run.seed) + " --frames " + std::to_string(run.frames) +
                       " --script \"" + file.string() + "\" " + run.args;
    // The caller's prefix comes after xvfb-run's own options, so a timeout wraps the game inside
    // the virtual display. Headless, it stands directly before the executable.
    if (run.window)
        r.game = RunGame("--width 960 --height 540 " + args, profile,
                         "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24' " + prefix);
    else
        r.game = RunGame("--headless " + args, profile, prefix);
    std::smatch m;
    static const std::regex end(R"(stopping after [0-9]+ frames, ([0-9.]+) s of game time in ([0-9.]+) s)");
    // The matches point into the log string, so it must not change until both are read. A log
    // ending "3.3 s of game time in 1.2 s" gives 3.3 and 1.2; without such a line both stay 0.
    if (std::regex_search(r.game.log, m, end)) {
        r.gameSeconds = std::stod(m[1]);
        r.wallSeconds = std::stod(m[2]);
    }
    return r;
}

// The "] " that closes the log's level marks where the message begins, and the cut at + 2 drops
// it. With the prefix "Cinematic", "[info] Cinematic 4 START" comes back as "Cinematic 4 START".
std::vector<std::string> LinesWith(const std::string& log, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        auto at = line.find("] " + prefix);
        if (at != std::string::npos) out.push_back(line.substr(at + 2));
    }
    return out;
}

}  // namespace quarb_test
