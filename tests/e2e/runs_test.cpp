// Whole runs of the game from a new profile, by the scripts in tests/e2e/runs/ (run_plan.h says
// how they are written). CI plays those marked "ci"; `make runs` (QUARB_RUNS=all) plays them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <regex>

#include <nlohmann/json.hpp>

#include "e2e/run_plan.h"
#include "engine/storage/player_prefs.h"
#include "ui/gameover/game_over.h"

namespace {

using quarb_test::RunPlan;

bool PlayAll() {
    const char* v = std::getenv("QUARB_RUNS");
    return v && std::string(v) == "all";
}

bool HasXvfb() {
    return std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
}

// The run's own failure line, when its script failed.
std::string FailureOf(const std::string& log) {
    auto at = log.find("failed: ");
    if (at == std::string::npos) return "(no script failure logged)";
    auto start = log.rfind('\n', at);
    auto end = log.find('\n', at);
    return log.substr(start == std::string::npos ? 0 : start + 1,
                      end - (start == std::string::npos ? 0 : start + 1));
}

void Report(const RunPlan& run, const quarb_test::RunResult& r) {
    const double speed = r.wallSeconds > 0 ? r.gameSeconds / r.wallSeconds : 0.0;
    std::cout << "run " << run.name << ": seed " << run.seed << ", " << r.gameSeconds << " s of game time in "
              << r.wallSeconds << " s (" << speed << "x real time), exit " << r.game.exitCode << "\n";
    ::testing::Test::RecordProperty("seed", static_cast<int>(run.seed));
    ::testing::Test::RecordProperty("game_seconds", std::to_string(r.gameSeconds));
    ::testing::Test::RecordProperty("wall_seconds", std::to_string(r.wallSeconds));
}

// What every run must show: a clean exit, the script played to its end, nothing unexpected.
void ExpectPlayed(const RunPlan& run, const quarb_test::RunResult& r) {
    ASSERT_EQ(r.game.exitCode, 0) << FailureOf(r.game.log) << "\n" << r.game.log;
    EXPECT_NE(r.game.log.find(".script finished"), std::string::npos) << r.game.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(r.game.log), "");
    for (auto& text : run.never)
        EXPECT_EQ(r.game.log.find(text), std::string::npos) << "the log said \"" << text << "\"\n"
                                                            << r.game.log;
    EXPECT_NE(r.game.log.find("; seed " + std::to_string(run.seed)), std::string::npos)
        << "the last line names the seed";
}

// Plays the run in `profile`, reports its figures and checks that it played to its end.
quarb_test::RunResult PlayChecked(const RunPlan& run, const std::filesystem::path& profile) {
    auto r = quarb_test::PlayRun(run, profile);
    Report(run, r);
    ExpectPlayed(run, r);
    return r;
}

// A won run: the game-over screen with the won title and its stats line (time, score, and the
// family or the presents it shows), and the same run kept in the profile as the best record of
// its difficulty and chapter.
void ExpectWon(const RunPlan& run, const quarb_test::RunResult& r, const std::filesystem::path& profile) {
    const std::string& log = r.game.log;
    EXPECT_NE(log.find("run: state Menu.GameOver"), std::string::npos) << "no game-over screen";
    static const std::regex shown(
        R"(GameOver: a (won|lost) run; time ([0-9:]+), coins ([0-9]+), score (-?[0-9]+), (family|presents) ([0-9]+) of ([0-9]+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(log, m, shown)) << "the game-over screen showed no stats\n" << log;
    EXPECT_EQ(m[1].str(), "won") << m[0];
    const std::string time = m[2];
    const int score = std::stoi(m[4]), found = std::stoi(m[6]);
    EXPECT_NE(time, "00:00:00") << m[0];
    // Practice scores nothing: its family and coin bonuses are 0.
    if (run.difficulty == "practice")
        EXPECT_EQ(score, 0) << m[0];
    else
        EXPECT_GT(score, 0) << m[0];
    EXPECT_EQ(m[5].str(), run.chapter == "gamemode_presents" ? "presents" : "family") << m[0];
    EXPECT_GT(found, 0) << m[0];

    ASSERT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    const std::string boards = engine::PlayerPrefs::GetString("leaderboards");
    engine::PlayerPrefs::Close();
    const auto stored = nlohmann::json::parse(boards, nullptr, false);
    ASSERT_FALSE(stored.is_discarded()) << "the profile's leaderboards record: " << boards;
    ASSERT_TRUE(stored.contains("stats") && stored["stats"].is_array()) << boards;
    const nlohmann::json* best = nullptr;
    for (auto& item : stored["stats"])
        if (item.value("difficulty", "") == run.difficulty && item.value("gameMode", "") == run.chapter)
            best = &item;
    ASSERT_NE(best, nullptr) << "no best record of " << run.difficulty << " in " << run.chapter << ": "
                             << boards;
    // The presents chapter's win is the monster vacuumed up, which the screen's title follows; its
    // record keeps the stats' own flag, which only the farmhouse's final cinematic sets.
    if (run.chapter != "gamemode_presents") {
        EXPECT_TRUE(best->value("won", false)) << *best;
    }
    EXPECT_EQ(best->value("score", 0), score) << *best;
    EXPECT_EQ(best->value("slimes", 0), found) << *best;
    EXPECT_EQ(GameOver::FormatTime(best->value("time", 0.0f)), time) << *best;
}

RunPlan OwnRun(const std::string& name) {
    return quarb_test::ReadRun(quarb_test::RunsDir() / (name + ".script"));
}

class RunsTest : public ::testing::TestWithParam<RunPlan> {};

TEST_P(RunsTest, PlaysToItsEnd) {
    const RunPlan& run = GetParam();
    if (!run.pending.empty()) GTEST_SKIP() << "pending: " << run.pending;
    if (!run.ci && !PlayAll()) GTEST_SKIP() << "plays in `make runs`";
    if (run.window && !HasXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    quarb_test::TempDir profile;
    const auto r = PlayChecked(run, profile.path());
    if (HasFatalFailure()) return;
    if (run.won) ExpectWon(run, r, profile.path());
    if (run.window) {
        const auto shots = std::filesystem::path(QUARB_BINARY_DIR) / "runs" / run.name;
        int pictures = 0;
        for (auto& e : std::filesystem::directory_iterator(shots)) {
            if (e.path().extension() != ".png") continue;
            SCOPED_TRACE(e.path().string());
            const bool dark =
                std::find(run.dark.begin(), run.dark.end(), e.path().filename().string()) != run.dark.end();
            quarb_test::ExpectDrawn(e.path(), 960, 540, dark);
            ++pictures;
        }
        // The main menu's and every one the script takes.
        int asked = 1;
        for (size_t at = 0; (at = run.body.find("screenshot {shots}/", at)) != std::string::npos; ++at)
            ++asked;
        EXPECT_EQ(pictures, asked);
    }
}

std::vector<RunPlan> SharedRuns() {
    std::vector<RunPlan> out;
    for (auto& r : quarb_test::AllRuns())
        if (!r.own) out.push_back(r);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RunsTest, ::testing::ValuesIn(SharedRuns()),
                         [](const ::testing::TestParamInfo<RunPlan>& info) { return info.param.name; });

struct Records {
    std::string saveinfo, settings, inventory;
};

Records Read(const std::filesystem::path& profile) {
    Records r;
    EXPECT_TRUE(engine::PlayerPrefs::Open(profile / "profile.db").ok());
    r.saveinfo = engine::PlayerPrefs::GetString("saveinfo");
    r.settings = engine::PlayerPrefs::GetString("settings");
    r.inventory = engine::PlayerPrefs::GetString("inventory");
    engine::PlayerPrefs::Close();
    return r;
}

TEST(RunsTest, AQuitFromThePausePopupLeavesAProfileTheNextBootKeeps) {
    quarb_test::TempDir profile;
    auto r = PlayChecked(OwnRun("pause_quit"), profile.path());
    EXPECT_EQ(quarb_test::MissingInOrder(r.game.log, {"run: state Gameplay.FreeRoam",
                                                      "run: state Gameplay.UIPause", "MenuGameOver"}),
              "");
    Records before = Read(profile.path());
    EXPECT_NE(before.saveinfo.find("\"age\":20"), std::string::npos) << before.saveinfo;
    EXPECT_NE(before.saveinfo.find("\"currentChapter\":\"gamemode_farmhouse\""), std::string::npos)
        << before.saveinfo;
    EXPECT_NE(before.settings.find("\"currentDifficulty\":\"normal\""), std::string::npos) << before.settings;

    // The next boot asks no age and keeps what was saved.
    auto again = quarb_test::RunGame("--headless --frames 600", profile.path());
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_NE(again.log.find("under age of consent: false"), std::string::npos) << again.log;
    EXPECT_NE(again.log.find("main menu ready: "), std::string::npos) << again.log;
    Records after = Read(profile.path());
    EXPECT_NE(after.saveinfo.find("\"age\":20"), std::string::npos) << after.saveinfo;
    EXPECT_NE(after.saveinfo.find("\"currentChapter\":\"gamemode_farmhouse\""), std::string::npos)
        << after.saveinfo;
    EXPECT_EQ(after.settings, before.settings);
    EXPECT_EQ(after.inventory, before.inventory);
}

// The practice run, twice: no monster at any time (its "never" lines), and the same story both
// times (states, arrivals with where the player stood, frames).
TEST(RunsTest, PracticeHasNoMonsterAndOneSeedAndScriptPlayTheSameRunTwice) {
    const RunPlan run = OwnRun("practice_rooms");
    std::vector<std::string> story[2];
    for (auto& s : story) {
        quarb_test::TempDir profile;
        auto r = PlayChecked(run, profile.path());
        if (HasFatalFailure()) return;
        for (auto& line : quarb_test::LinesWith(r.game.log, "run: "))
            if (line.rfind("run: minute", 0) != 0) s.push_back(line);
        for (auto& line : quarb_test::LinesWith(r.game.log, "walkto "))
            s.push_back(line);
        for (auto& line : quarb_test::LinesWith(r.game.log, "stopping after "))
            s.push_back(line.substr(0, line.find(',')));
    }
    ASSERT_GT(story[0].size(), 8u);
    EXPECT_EQ(story[0], story[1]);
}

// Caught until no lives are left, the advert respawn, the last catch and a restart from the
// game-over screen; the second run in the same process starts as clean as the first.
TEST(RunsTest, ARestartFromTheGameOverScreenPlaysASecondRunThatStartsClean) {
    quarb_test::TempDir profile;
    auto r = PlayChecked(OwnRun("restart_second_run"), profile.path());
    const std::string& log = r.game.log;
    const auto restart = log.find("restarting");
    ASSERT_NE(restart, std::string::npos);
    const std::string first = log.substr(0, restart), second = log.substr(restart);
    // The respawn offer once, on no lives; then no offer and the stats at once.
    EXPECT_EQ(
        quarb_test::MissingInOrder(
            first, {"Actor_Caught: a life lost, 0 left", "run: state Menu.GameOver", "rewarded video",
                    "Actor_Caught: the player wakes", "Actor_Caught: a life lost, -1 left", "Leaderboard "}),
        "");
    // The second run makes the level anew: codes, layout, searchables, lives.
    for (auto* line :
         {"Level: layout", "Coins placed in", "Actor_MultiTool: picked up SlimeVac into slot 0 (1 kinds",
          "DoorLock_Vacuumables \"C01_SlimeLock\": every slime is gone", "Actor_Caught: a life lost, 2 left"})
        EXPECT_NE(second.find(line), std::string::npos) << line << "\n" << second;
    // Five keypad codes made for each run.
    static const std::regex code(R"(\] [A-Z] \| [0-9]{4}\n)");
    for (auto* part : {&first, &second})
        EXPECT_EQ(
            std::distance(std::sregex_iterator(part->begin(), part->end(), code), std::sregex_iterator()), 5);
}

}  // namespace
