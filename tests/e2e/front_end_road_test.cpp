// The whole front end by scripted input: past the logos, the age gate, press start, a chapter and
// into the house; then, under Xvfb, a picture of every screen on the way.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <set>

#include "e2e/run_game.h"

namespace {

// The waitfor lines hold the script until a control is there, however long loading takes; the wait
// lines count frames. The fixed waits add up to 782 frames, which leaves most of the run's 3000
// for the loading. The age typed here, 13, is the one the test later looks for in the log and in
// the save.
constexpr const char* kRoad = R"(# past the logos with two taps
wait 20
tap 50% 50%
wait 2
tap 50% 50%
waitfor InputField
type 13
key return
# press start: the legal text has faded in after about two seconds
wait 150
tap 50% 50%
waitfor PreviousChapter
wait 5
tap PreviousChapter
wait 5
tap PlayButton
wait 600
quit
)";

// Reads one value straight from the profile's database, without the game's own storage code. The
// result is empty when the file cannot be opened, the key has no row or the value is null. Opening
// read-only means that a missing database is not created by the check itself.
std::string StoredRecord(const std::filesystem::path& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::string out;
    if (sqlite3_open_v2(db.string().c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM records WHERE key = ?", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                if (auto* t = sqlite3_column_text(st, 0)) out = reinterpret_cast<const char*>(t);
        }
        // The text belongs to the statement, so it has been copied to the result before this
        // point. The statement must also go before the connection, which SQLite will not close
        // while one is still open. Finalizing a null statement does nothing.
        sqlite3_finalize(st);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on that path
    // as well.
    sqlite3_close(h);
    return out;
}

// Counts the places where the text occurs. The search resumes one character after each hit, so
// overlapping hits count too: "aa" is found twice in "aaa".
size_t Count(const std::string& log, const std::string& what) {
    size_t n = 0;
    for (size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1))
        ++n;
    return n;
}

TEST(FrontEndRoadTest, LogosAgeGatePressStartAndAChapterLeadIntoTheHouse) {
    quarb_test::TempDir profile;
    const auto script = profile.path() / "road.script";
    std::ofstream(script) << kRoad;
    auto run =
        quarb_test::RunGame("--headless --frames 3000 --script \"" + script.string() + "\"", profile.path());
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(quarb_test::UnexpectedErrors(run.log), "");
    auto mainMenu = run.log.find("main menu ready: ");
    auto game = run.log.find("scene \"Game\" loaded");
    auto house = run.log.find("scene \"FarmHouse\" loaded");
    auto roam = run.log.find("Debug_PlayerRoam: free roam in \"FarmHouse\"");
    ASSERT_NE(mainMenu, std::string::npos) << run.log;
    ASSERT_NE(game, std::string::npos) << run.log;
    ASSERT_NE(house, std::string::npos) << run.log;
    ASSERT_NE(roam, std::string::npos) << run.log;
    EXPECT_LT(mainMenu, game);
    EXPECT_LT(house, roam);
    // The chapter screen chose the lighting the house applies.
    auto chosen = run.log.find("LightingLoader: lighting set-up \"assets/lighting/");
    auto lit = run.log.find("Vexa_FrontEnd: lighting scenario \"FarmHouse_");
    // This position is the later side of a comparison below, where npos would pass, so it is
    // checked here. The chosen set-up is only ever the earlier side, and a missing line fails
    // there by itself.
    ASSERT_NE(lit, std::string::npos) << run.log;
    EXPECT_LT(chosen, game);
    EXPECT_LT(house, lit);
    // Going through the front end must load the main menu once, not again on the way to the house.
    EXPECT_EQ(Count(run.log, "scene \"MainMenu\" loaded"), 1u);
    EXPECT_NE(run.log.find("scene \"LoadingScreen\" unloaded"), std::string::npos);
    EXPECT_NE(run.log.find("under age of consent: true"), std::string::npos);
    EXPECT_NE(StoredRecord(profile.path() / "profile.db", "saveinfo").find("\"age\":13"), std::string::npos);

    // A second run over the same profile asks no age.
    auto again = quarb_test::RunGame("--headless --frames 600", profile.path());
    // This run has no script and types nothing, so the age answer in its log can only come from
    // the saved profile.
    ASSERT_EQ(again.exitCode, 0) << again.log;
    EXPECT_NE(again.log.find("under age of consent: true"), std::string::npos) << again.log;
    EXPECT_NE(again.log.find("main menu ready: "), std::string::npos);
}

TEST(FrontEndRoadTest, EveryScreenAndTheHouseDrawUnderXvfbAndShareScoreWritesTheFrame) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    quarb_test::TempDir profile;
    const auto dir = profile.path();
    // A picture of the frame the script has reached; the next command waits for the frame after.
    auto shot = [&](const char* name) {
        // Gives two whole script lines, each with its line break. The pieces around a shot must
        // therefore also end in a line break, or two commands would run together.
        return "screenshot " + (dir / (std::string(name) + ".png")).string() + "\nwait 1\n";
    };
    // One run visits all the screens, and each is left again before the next button is tapped. The
    // share button is tapped just before play, and its picture is checked at the end along with
    // the others.
    std::string script = "wait 20\n" + shot("splash") + R"(tap 50% 50%
wait 2
tap 50% 50%
waitfor InputField
wait 60
)" + shot("age") + R"(type 20
key return
wait 60
)" + shot("press_start") +
                         R"(wait 90
tap 50% 50%
waitfor NextChapter
wait 10
)" + shot("chapter") + R"(tap NextChapter
wait 5
tap DifficultyButton
wait 15
)" + shot("difficulty") + R"(tap DifficultyBack
wait 5
tap SettingsButton
wait 15
)" + shot("settings") + R"(key escape
wait 5
tap StoreButton
wait 10
tap BuyButton
wait 15
)" + shot("store") + R"(key escape
wait 5
key escape
wait 5
tap FreeCoinsButton
wait 15
)" + shot("timed_reward") +
                         R"(key return
wait 5
tap CreditsButton
wait 120
)" + shot("credits") + R"(key escape
wait 5
tap ShareScoreButton
wait 5
tap PlayButton
wait 90
)" + shot("loading") + "wait 300\n" +
                         shot("house") + "quit\n";
    std::ofstream(dir / "shots.script") << script;
    // The null driver lets OpenAL Soft run on a machine without a sound device. The virtual screen
    // is larger than the 960x540 window, so the whole window fits on it.
    auto run = quarb_test::RunGame(
        "--frames 4000 --width 960 --height 540 --script \"" + (dir / "shots.script").string() + "\"", dir,
        "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("cannot tap"), std::string::npos) << run.log;
    // These names must match the ones given to the shots in the script, since each is turned back
    // into a file name here.
    for (const char* name : {"splash", "age", "press_start", "chapter", "difficulty", "settings", "store",
                             "timed_reward", "credits", "loading", "house"}) {
        SCOPED_TRACE(name);
        quarb_test::ExpectDrawn(dir / (std::string(name) + ".png"), 960, 540);
    }
    // The shared picture has the full size of the window. A numbered copy of it must also be
    // waiting in the outbox.
    quarb_test::ExpectDrawn(dir / "cache" / "highscore.png", 960, 540);
    EXPECT_TRUE(std::filesystem::exists(dir / "outbox" / "share-1-highscore.png"));
}

TEST(FrontEndRoadTest, TheAgeGateDrawsInJapaneseUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    quarb_test::TempDir profile;
    const auto png = profile.path() / "age_ja.png";
    std::ofstream(profile.path() / "ja.script")
        << "wait 20\ntap 50% 50%\nwait 2\ntap 50% 50%\nwaitfor InputField\nwait 60\n"
           "screenshot "
        << png.string() << "\nwait 2\nquit\n";
    // The script takes the same two taps past the logos and stops at the age gate without typing
    // an age. The language comes from the command line, so the new profile needs no saved setting.
    auto run =
        quarb_test::RunGame("--frames 2000 --width 960 --height 540 --language ja_JP --script \"" +
                                (profile.path() / "ja.script").string() + "\"",
                            profile.path(), "ALSOFT_DRIVERS=null xvfb-run -a -s '-screen 0 1280x720x24'");
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Japanese"), std::string::npos) << run.log;
    quarb_test::ExpectDrawn(png, 960, 540);
}

}  // namespace
