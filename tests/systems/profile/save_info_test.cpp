/*
 * Drives the player's profile record through start-up, changes, saves and restarts, and checks
 * both the copy in memory and the text stored under its key. StartUp() loads the record or creates
 * it, and a change of age made before that is refused. A second Boot() drops the engine and the
 * static state but keeps the stored text, so what comes back afterwards was really written. The
 * play-time tests set the game clock by hand.
 */
#include "systems/profile/save_info.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/profile_fixture.h"

namespace {

// Compared as whole text, so key order and number format are part of the check. The age is -1
// until one is set.
constexpr const char* kFirstRecord =
    R"({"timePlayed":0,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":-1})";
constexpr const char* kFirstSettings =
    R"({"brightness":0.5,"quality":1.0,"musicVolume":0.75,"SfxVolume":0.75,"sensitivity":0.5,)"
    R"("tutorialMode":true,"currentDifficulty":"normal","autoOrientation":true,"language":1})";

class SaveInfoTest : public quarb_test::ProfileTest {
  protected:
    // Sets the clock to a point, not by a step: At(2.7) after At(0.9) lets 1.8 s pass.
    static void At(double seconds) { engine::Time::state().time = seconds; }
};

TEST_F(SaveInfoTest, FirstStartWritesTheDefaultRecords) {
    StartUp();
    EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
    EXPECT_EQ(Stored("settings"), kFirstSettings);
    ASSERT_TRUE(SaveInfo::data().has_value());
    EXPECT_EQ(SaveInfo::data()->age, -1);
}

TEST_F(SaveInfoTest, ARestartLoadsEqualRecords) {
    StartUp();
    SaveInfo::SetAge(21);
    SaveInfo::SetSecretStatus("attic_coins");
    SaveInfo::SetCurrentChapter(ChapterDatabase::GetChapterByID("gamemode_farmhouse"));
    SaveInfo::SetChaptersAvailable();
    const std::string profile = Stored("saveinfo");
    const std::string settings = Stored("settings");

    // Both texts were copied before this restart, so a start-up that rewrote either record
    // differently would show below.
    Boot();
    StartUp();
    EXPECT_EQ(Stored("saveinfo"), profile);
    EXPECT_EQ(Stored("settings"), settings);
    ASSERT_TRUE(SaveInfo::data().has_value());
    const auto& d = *SaveInfo::data();
    EXPECT_EQ(d.age, 21);
    EXPECT_EQ(d.secrets, std::vector<std::string>{"attic_coins"});
    EXPECT_EQ(d.currentChapter, "gamemode_farmhouse");
    EXPECT_EQ(d.chaptersAvailable, 2);
    ASSERT_NE(SaveInfo::GetCurrentChapterData(), nullptr);
    EXPECT_EQ(SaveInfo::GetCurrentChapterData()->id, "gamemode_farmhouse");
}

TEST_F(SaveInfoTest, PlayTimeCountsWholeSecondsAndCarriesTheRest) {
    struct Case {
        const char* name;
        std::vector<double> saves;  // game clock at each save
        std::int64_t timePlayed;
    };
    // Saves at 0.9, 1.8 and 2.7 each add less than a second, so rounding down every step would
    // give 0; carrying the rest gives 2. Likewise 1.5 then 3.0 is 1 with 0.5 left over, then 1.5 +
    // 0.5 = 2 more, so 3.
    const Case cases[] = {
        {"two saves 2.7 s apart", {0.0, 2.7}, 2},
        {"saves 0.9 s apart carry the fraction", {0.0, 0.9, 1.8, 2.7}, 2},
        {"a paused clock adds nothing", {4.5, 4.5, 4.5}, 4},
        {"the fraction left by a save counts at the next", {1.5, 3.0}, 3},
    };
    for (auto& c : cases) {
        Boot();
        // Must follow Boot(), which opens the same file again, and precede StartUp(), which would
        // otherwise load the play time of the case before.
        engine::PlayerPrefs::DeleteAll();
        At(0.0);
        StartUp();
        for (double t : c.saves) {
            At(t);
            SaveInfo::Save();
        }
        EXPECT_EQ(SaveInfo::data()->timePlayed, c.timePlayed) << c.name;
        EXPECT_NE(Stored("saveinfo").find("\"timePlayed\":" + std::to_string(c.timePlayed)),
                  std::string::npos)
            << c.name;
    }
}

TEST_F(SaveInfoTest, ThePlayTimeStopsAtTheLongestATimeSpanHolds) {
    // One second below the limit, so the 5 s on the clock would overshoot by 4. The total has to
    // stop at the limit, and the later save at 9 s must not move it.
    Store("saveinfo", R"({"timePlayed":)" + std::to_string(SaveInfo::kMaxTimePlayed - 1) +
                          R"(,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":-1})");
    At(0.0);
    StartUp();
    At(5.0);
    EXPECT_EQ(SaveInfo::GetTime(), std::chrono::seconds(SaveInfo::kMaxTimePlayed));
    At(9.0);
    SaveInfo::Save();
    EXPECT_EQ(SaveInfo::data()->timePlayed, SaveInfo::kMaxTimePlayed);
}

TEST_F(SaveInfoTest, EverySaveAdvancesThePlayTimeButOnlyTheProfileWritesIt) {
    StartUp();
    At(3.2);
    // Asking for the total brings it up to date in memory only; the stored text is still the first
    // record until the quit below writes it.
    EXPECT_EQ(SaveServices::GetTotalPlayerTime(), std::chrono::seconds(3));
    EXPECT_EQ(Stored("saveinfo"), kFirstRecord);
    At(7.9);
    eng().Quit();
    EXPECT_EQ(SaveInfo::data()->timePlayed, 7);
    EXPECT_NE(Stored("saveinfo").find("\"timePlayed\":7,"), std::string::npos);
}

TEST_F(SaveInfoTest, SecretsAreKeptOnce) {
    StartUp();
    EXPECT_FALSE(SaveInfo::GetSecretStatus("cellar"));
    SaveInfo::SetSecretStatus("cellar");
    SaveInfo::SetSecretStatus("cellar");
    EXPECT_TRUE(SaveInfo::GetSecretStatus("cellar"));
    EXPECT_EQ(SaveInfo::data()->secrets.size(), 1u);
    EXPECT_NE(Stored("saveinfo").find(R"("secrets":["cellar"])"), std::string::npos);
}

TEST_F(SaveInfoTest, CurrentChapterLookups) {
    StartUp();
    EXPECT_EQ(SaveInfo::GetCurrentChapterData(), nullptr) << "no chapter chosen yet";
    SaveInfo::SetCurrentChapter(ChapterDatabase::GetChapterByID("gamemode_presents"));
    ASSERT_NE(SaveInfo::GetCurrentChapterData(), nullptr);
    EXPECT_EQ(SaveInfo::GetCurrentChapterData()->id, "gamemode_presents");
    // An id the chapter database does not know stays in the record as it is, but its lookup gives
    // null, just as the empty id does. Callers therefore have to test the pointer even when a
    // chapter is named.
    Store("saveinfo",
          R"({"timePlayed":0,"secrets":[],"currentChapter":"gone","chaptersAvailable":1,"age":9})");
    Boot();
    StartUp();
    EXPECT_EQ(SaveInfo::data()->currentChapter, "gone");
    EXPECT_EQ(SaveInfo::GetCurrentChapterData(), nullptr);
}

TEST_F(SaveInfoTest, ChangesBeforeAnyProfileAreRefused) {
    // No chunk yet: nothing stored may be replaced by a made-up profile.
    Store("saveinfo", R"({"timePlayed":50,"secrets":[],"currentChapter":"","chaptersAvailable":0,"age":30})");
    engine::Log::StartCapture();
    // StartUp() has not run, so there is no profile to change. The call only logs, and the stored
    // age of 30 survives.
    SaveInfo::SetAge(5);
    EXPECT_TRUE(engine::Log::CapturedContains("the profile has not loaded"));
    engine::Log::StopCapture();
    EXPECT_EQ(SaveServices::GetTotalPlayerTime(), TimeSpan::zero());
    EXPECT_NE(Stored("saveinfo").find("\"age\":30"), std::string::npos);
}

}  // namespace
