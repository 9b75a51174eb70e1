// Endurance outside CI (the tests are disabled; `make soak` and `make crash-test` run them):
// a long run watched for memory growth and sanitizer reports, and runs killed at random moments
// over one profile, which must stay whole and keep what it had saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <regex>

#include "e2e/run_plan.h"
#include "engine/core/json.h"

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

// The practice walk, lap after lap: the routes that can be played today, back to back.
quarb_test::RunPlan Laps(int minutes) {
    auto run = quarb_test::ReadRun(quarb_test::RunsDir() / "practice_rooms.script");
    std::string lap =
        "walkto 1_Hall 30s\nwalkto 1_LivingRoom 30s\nwalkto 1_DiningRoom 30s\nwalkto 1_Laundry 30s\n"
        "walkto 1_Hall 30s\nwalkto 2_Landing 40s\nwalkto 2_GuestRoom 30s\nwalkto 2_Landing 30s\n";
    run.body = "{foyer}\n";
    for (int i = 0; i < minutes * 3 + 3; ++i)
        run.body += lap;
    run.frames = minutes * 60 * 60;
    return run;
}

TEST(SoakTest, DISABLED_TheRoutesBackToBackKeepTheMemoryFlatAndTheSanitizersQuiet) {
    const int minutes = EnvInt("SOAK_MINUTES", 30);
    quarb_test::TempDir profile;
    auto r = quarb_test::PlayRun(Laps(minutes), profile.path());
    std::cout << "soak: " << r.gameSeconds << " s of game time in " << r.wallSeconds << " s\n";
    std::vector<long> rss, sounds;
    static const std::regex line(R"(run: minute ([0-9]+), resident memory ([0-9]+) MB, ([0-9]+) sounds)");
    for (auto& l : quarb_test::LinesWith(r.game.log, "run: minute")) {
        std::smatch m;
        if (!std::regex_search(l, m, line)) continue;
        rss.push_back(std::stol(m[2]));
        sounds.push_back(std::stol(m[3]));
        std::cout << "soak: minute " << m[1] << ": " << m[2] << " MB resident, " << m[3] << " sounds\n";
    }
    // The script runs out of laps or the frames run out; either way nothing failed on the way.
    EXPECT_EQ(r.game.log.find("failed: "), std::string::npos) << r.game.log;
    std::ifstream out(profile.path() / "stdout.txt");
    std::string console((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(console.find("ERROR: AddressSanitizer"), std::string::npos) << console;
    EXPECT_EQ(console.find("runtime error:"), std::string::npos) << console;
    ASSERT_GE(static_cast<int>(rss.size()), std::max(2, minutes - 1))
        << "a line of memory per minute of play";
    // Flat: the last quarter's peak against the second quarter's (after the warm-up).
    const size_t q = std::max<size_t>(1, rss.size() / 4);
    auto peak = [](const std::vector<long>& v, size_t from, size_t to) {
        return *std::max_element(v.begin() + from, v.begin() + to);
    };
    const long early = peak(rss, q, 2 * q), late = peak(rss, rss.size() - q, rss.size());
    EXPECT_LE(late, early + early / 10 + 8)
        << "resident memory grew from " << early << " MB to " << late << " MB";
    // Sounds that never end (a loop nothing stops) pile up long before memory shows them.
    const long earlySounds = peak(sounds, q, 2 * q),
               lateSounds = peak(sounds, sounds.size() - q, sounds.size());
    EXPECT_LE(lateSounds, 2 * earlySounds + 16)
        << "the sounds alive grew from " << earlySounds << " to " << lateSounds;
}

using Snapshot = std::map<std::string, std::string>;

// The records of the profile after opening it as the game does, or a failure message.
std::string ReadProfile(const std::filesystem::path& db, Snapshot& out) {
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string e = sqlite3_errmsg(h);
        sqlite3_close(h);
        return "cannot open: " + e;
    }
    std::string verdict;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (verdict != "ok") {
        sqlite3_close(h);
        return "integrity check: " + verdict;
    }
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM records", -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) {
            auto* v = sqlite3_column_text(st, 1);
            out[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                v ? reinterpret_cast<const char*>(v) : "";
        }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return {};
}

long long TimePlayed(const Snapshot& s) {
    auto it = s.find("saveinfo");
    if (it == s.end()) return -1;
    auto j = engine::Json::parse(it->second, nullptr, false);
    return j.is_object() ? j.value("timePlayed", -1LL) : -1;
}

TEST(CrashTest, DISABLED_KillsAtRandomMomentsLeaveTheProfileWholeWithEverythingSaved) {
    const int runs = EnvInt("CRASH_RUNS", 200);
    std::mt19937 random(static_cast<unsigned>(EnvInt("CRASH_SEED", 1)));
    quarb_test::TempDir profile;
    auto run = quarb_test::ReadRun(quarb_test::RunsDir() / "practice_rooms.script");
    // Most kills land in the front end and the walk, where the records are saved.
    std::uniform_int_distribution<int> killAt(50, 1000);
    Snapshot before;
    int killed = 0;
    for (int i = 0; i < runs; ++i) {
        SCOPED_TRACE("run " + std::to_string(i + 1));
        run.seed = static_cast<unsigned>(i + 1);
        const int ms = killAt(random);
        auto r =
            quarb_test::PlayRun(run, profile.path(), "timeout -s KILL " + std::to_string(ms / 1000.0) + "s");
        if (r.game.exitCode != 0) ++killed;
        Snapshot after;
        const std::string problem = ReadProfile(profile.path() / "profile.db", after);
        ASSERT_EQ(problem, "") << "after a kill at " << ms << " ms";
        for (auto& [key, value] : before)
            EXPECT_TRUE(after.count(key)) << "\"" << key << "\" was lost by the kill at " << ms << " ms";
        EXPECT_GE(TimePlayed(after), TimePlayed(before))
            << "the play time went back (kill at " << ms << " ms)";
        for (auto& e : std::filesystem::directory_iterator(profile.path()))
            ASSERT_EQ(e.path().filename().string().find(".damaged-"), std::string::npos)
                << "the game found the profile damaged: " << e.path();
        if (HasFailure()) return;
        before = std::move(after);
    }
    std::cout << "crash test: " << runs << " runs, " << killed << " killed before they ended\n";
    EXPECT_GT(killed, 0);
}

}  // namespace
