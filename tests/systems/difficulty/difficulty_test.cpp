/*
 * Checks how a difficulty mode is looked up, chosen, saved and announced, and that the shipped
 * modes and chapters are complete. The first tests boot with a small set of assets made by Modes,
 * so the default mode can be switched without touching the game's data; the others use the shipped
 * databases. SetDifficultyMode is followed through the settings record, the event and the current
 * mode, which must agree. The last test walks the lists and the links between chapters, modes and
 * store offers, so a gap in the data fails here and not during play.
 */
#include "systems/difficulty/difficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "systems/difficulty/chapter_database.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/inventory/store_item_database.h"
#include "systems/profile_fixture.h"
#include "systems/settings/settings.h"

namespace {

using engine::Json;

// The map goes from asset path to asset content, and the database entry refers to the two modes by
// those paths, so the keys and the references must match. Both modes are present in either case;
// the debug flag alone decides which one is the default.
std::map<std::string, Json> Modes(bool debug) {
    auto mode = [](const char* id) { return Json{{"type", "DifficultyModeData"}, {"id", id}}; };
    return {
        {"assets/practice.json", mode("practice")},
        {"assets/normal.json", mode("normal")},
        {"assets/db.json", Json{{"type", "DifficultyDatabase"},
                                {"difficulties", {"assets/practice.json", "assets/normal.json"}},
                                {"debug", debug},
                                {"_testMode", "assets/practice.json"},
                                {"_defaultMode", "assets/normal.json"}}},
    };
}

class DifficultyTest : public quarb_test::ProfileTest {};

TEST_F(DifficultyTest, TheDefaultModeIsTheTestModeInDebug) {
    for (bool debug : {false, true}) {
        auto assets = Modes(debug);
        // Each pass boots again with its own assets, so the second default cannot be left over
        // from the first.
        Boot(&assets);
        ASSERT_NE(DifficultyDatabase::defaultMode(), nullptr);
        EXPECT_EQ(DifficultyDatabase::defaultMode()->id, debug ? "practice" : "normal");
    }
}

TEST_F(DifficultyTest, ModeLookupsAreExact) {
    auto assets = Modes(false);
    Boot(&assets);
    ASSERT_NE(DifficultyDatabase::GetDifficulty("practice"), nullptr);
    // The lookup minds upper and lower case, and an empty id finds nothing rather than the
    // default.
    EXPECT_EQ(DifficultyDatabase::GetDifficulty("Practice"), nullptr);
    EXPECT_EQ(DifficultyDatabase::GetDifficulty(""), nullptr);
}

// Reads the stored settings when the change is announced.
struct StoredAtChange {
    static inline std::vector<std::string> seen;
    // The mode's id and the settings text stored at that moment go into one string. If the event
    // came before the save, the text would still lack the new difficulty.
    static void Changed(DifficultyModeData* mode) {
        seen.push_back(mode->id + " " + engine::PlayerPrefs::GetString("settings"));
    }
};

TEST_F(DifficultyTest, SetDifficultyModeSavesThenRaisesItsEvent) {
    StartUp();
    // The list is static and outlives a single test, so it is emptied before the listener is
    // added.
    StoredAtChange::seen.clear();
    Difficulty::difficultyChangedEvent().AddListener(&StoredAtChange::Changed);
    Difficulty::SetDifficultyMode(DifficultyDatabase::GetDifficulty("hard"));
    ASSERT_EQ(StoredAtChange::seen.size(), 1u);
    EXPECT_EQ(StoredAtChange::seen[0].rfind("hard ", 0), 0u);
    EXPECT_NE(StoredAtChange::seen[0].find(R"("currentDifficulty":"hard")"), std::string::npos);
    EXPECT_EQ(Difficulty::currentMode()->id, "hard");
    EXPECT_EQ(Settings::data.currentDifficulty, "hard");
}

TEST_F(DifficultyTest, NoModeFallsBackToTheDefault) {
    StartUp();
    Difficulty::SetDifficultyMode(DifficultyDatabase::GetDifficulty("hard"));
    engine::Log::StartCapture();
    // "hard" is current at this point, so ending on "normal" shows that null selects the default
    // instead of leaving the old mode in place.
    Difficulty::SetDifficultyMode(nullptr);
    EXPECT_EQ(engine::Log::CapturedCount("the default mode \"normal\" applies"), 1);
    engine::Log::StopCapture();
    EXPECT_EQ(Difficulty::currentMode()->id, "normal");
}

TEST_F(DifficultyTest, TheGameShipsPlayableModesAndChapters) {
    auto* modes = DifficultyDatabase::instance();
    ASSERT_NE(modes, nullptr);
    EXPECT_GE(modes->difficulties.size(), 4u);
    ASSERT_NE(DifficultyDatabase::GetDifficulty("practice"), nullptr);
    for (auto& mode : modes->difficulties) {
        // Asserted, not expected, because the lines below go through the reference and an empty
        // one would crash the run.
        ASSERT_TRUE(mode);
        // Both tables need exactly eight entries in every mode; a new mode with a shorter table
        // fails here.
        EXPECT_EQ(mode->transformationTiers.size(), 8u) << mode->id;
        EXPECT_EQ(mode->interactableSpawnRates.size(), 8u) << mode->id;
        for (float rate : mode->interactableSpawnRates)
            EXPECT_TRUE(rate >= 0.0f && rate <= 1.0f) << mode->id;
        // The number of slimes may run from 3 to 7, both ends included.
        EXPECT_GE(mode->slimesRequired, 3) << mode->id;
        EXPECT_LE(mode->slimesRequired, 7) << mode->id;
        EXPECT_TRUE(mode->name && mode->monsterSpeed && mode->monsterAgression) << mode->id;
        EXPECT_FALSE(mode->googleLeaderboardIds.score.empty()) << mode->id;
    }
    // Practice must have a rate of 0 in every entry, while the other modes may use the whole range
    // from 0 to 1.
    for (float rate : DifficultyDatabase::GetDifficulty("practice")->interactableSpawnRates)
        EXPECT_EQ(rate, 0.0f);

    auto* chapters = ChapterDatabase::instance();
    ASSERT_NE(chapters, nullptr);
    ASSERT_GE(chapters->chapters.size(), 2u);
    for (auto& chapter : chapters->chapters) {
        ASSERT_TRUE(chapter);
        EXPECT_FALSE(chapter->difficulties.empty()) << chapter->id;
        EXPECT_TRUE(chapter->playText && chapter->name && chapter->description) << chapter->id;
        EXPECT_TRUE(chapter->title && chapter->levelThumb && chapter->loadingScreen) << chapter->id;
        EXPECT_TRUE(chapter->lightingData) << chapter->id;
    }
    auto* presents = ChapterDatabase::GetChapterByID("gamemode_presents");
    ASSERT_NE(presents, nullptr);
    EXPECT_FALSE(presents->IsDifficultySupported("practice"));
    EXPECT_TRUE(presents->IsDifficultySupported("normal"));
    ASSERT_TRUE(presents->storeItem) << "the presents chapter is sold";
    // The link runs both ways: the chapter names its offer, and the offer's item is that same
    // chapter object.
    EXPECT_EQ(presents->storeItem->itemData.get(), presents);
    auto& offers = StoreItemDatabase::instance()->Modes;
    // The offer must also stand in the store's own list, since the chapter's link to it does not
    // put it there.
    EXPECT_NE(std::find(offers.begin(), offers.end(), presents->storeItem), offers.end());
    // The main chapter is taken to be the first in the list, so a new chapter must not be put
    // before it.
    auto* main = chapters->chapters.front().get();
    EXPECT_FALSE(main->storeItem) << "the main chapter is open";
    EXPECT_TRUE(main->IsDifficultySupported("practice"));
    EXPECT_EQ(ChapterDatabase::GetChapterByID("nowhere"), nullptr);
}

}  // namespace
