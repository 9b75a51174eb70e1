// The chapter and difficulty screens of the main menu, with the menu host loaded beside them.
#include <gtest/gtest.h>

#include "systems/difficulty/chapter_database.h"
#include "systems/difficulty/difficulty.h"
#include "systems/difficulty/difficulty_database.h"
#include "systems/inventory/inventory.h"
#include "systems/leaderboards/leaderboard.h"
#include "systems/settings/settings.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/menu_global.h"
#include "ui/menus/ui_chapter_select.h"
#include "ui/menus/ui_difficulty.h"
#include "ui/menus/ui_press_start.h"
#include "ui/store/ui_store.h"

namespace {

// Drives the chapter and difficulty screens inside the loaded menu scenes and checks what they
// show, what they save and which of them is open. OpenMenus loads the main menu and then the host
// and fills the three pointers, so it has to run before a test touches them. A stored choice has
// to be written with SaveChapter before that, because the chapter screen picks its chapter from
// the player's record as it starts. The scenes own what the pointers refer to, so a pointer must
// not be used once its scene is unloaded.
class ChapterTest : public quarb_test::MenuTest {
  protected:
    // The main menu as after press start, with the host beside it.
    void OpenMenus() {
        // A saved age keeps the age gate away and hasShown skips the press start show. Both are
        // read as the main menu comes up, so they have to be set before it loads.
        SaveInfo::SetAge(30);
        UI_PressStart::hasShown = true;
        Load("MainMenu");
        Load("MenuGlobal");
        Frames(2);
        chapters = Find<UI_ChapterSelect>("ChapterSelect");
        difficulty = Find<UI_Difficulty>("Difficulty");
        host = MenuGlobal::instance();
        // ASSERT returns from the function it stands in, so this helper has to stay void.
        ASSERT_NE(host, nullptr);
    }
    // The database keeps ownership; callers only read and compare the pointer. The index is not
    // checked and must lie between 0 and Count() - 1.
    static ChapterData* Chapter(int i) {
        return ChapterDatabase::instance()->chapters[static_cast<size_t>(i)].get();
    }
    static int Count() { return static_cast<int>(ChapterDatabase::instance()->chapters.size()); }
    // Changes two fields on a copy of the whole record, so the rest of the player's data keeps its
    // values. Save comes last because it has to write the record that DataLoaded was given.
    void SaveChapter(const std::string& id, int available) {
        auto data = *SaveInfo::data();
        data.currentChapter = id;
        data.chaptersAvailable = available;
        SaveInfo::DataLoaded(data);
        SaveInfo::Save();
    }
    UI_ChapterSelect* chapters = nullptr;
    UI_Difficulty* difficulty = nullptr;
    MenuGlobal* host = nullptr;
};

TEST_F(ChapterTest, AFirstStartShowsTheNewestChapterWithItsBadgeUntilPaging) {
    OpenMenus();
    EXPECT_EQ(chapters->currentChapter(), Chapter(Count() - 1));
    // The choice and the chapter count are written back at once. The saved count is what later
    // tells a new chapter from a known one.
    EXPECT_EQ(SaveInfo::data()->currentChapter, Chapter(Count() - 1)->id);
    EXPECT_EQ(SaveInfo::data()->chaptersAvailable, Count());
    ASSERT_NE(chapters->badge(), nullptr);
    EXPECT_TRUE(Showing("NewBadge"));
    chapters->SwitchChapter(1);
    Frames(1);
    EXPECT_EQ(chapters->badge(), nullptr);
    EXPECT_FALSE(Showing("NewBadge"));
}

// The database holds two chapters. With a saved count of 2 nothing is new, so the farmhouse at
// index 0 stays. With a count of 1 a chapter has been added since, and the newest wins although
// the saved id still exists. An id that matches no chapter also leads to the newest with its
// badge, even though the count is up to date.
TEST_F(ChapterTest, TheSavedChapterStaysAndANewOneOrAStaleIdSelectsTheNewest) {
    struct Case {
        std::string saved;
        int available;
        int expected;  // index; -1 for the last
        bool badge;
    };
    for (const Case& c : {Case{"gamemode_farmhouse", 2, 0, false}, Case{"gamemode_farmhouse", 1, -1, true},
                          Case{"gamemode_gone", 2, -1, true}}) {
        SCOPED_TRACE(c.saved + " " + std::to_string(c.available));
        // Empties the profile, so the record written by the previous case cannot decide this one.
        // It has to come before SaveChapter, whose data it would otherwise delete.
        Restart(true);
        SaveChapter(c.saved, c.available);
        OpenMenus();
        int expected = c.expected < 0 ? Count() - 1 : c.expected;
        EXPECT_EQ(chapters->index(), expected);
        EXPECT_EQ(chapters->currentChapter(), Chapter(expected));
        EXPECT_EQ(chapters->badge() != nullptr, c.badge);
        EXPECT_EQ(SaveInfo::data()->currentChapter, Chapter(expected)->id);
    }
}

// With two chapters the index runs in a ring: 1 + 1 gives 0, and 0 - 1 gives 1.
TEST_F(ChapterTest, PagingWrapsAroundAndSwitchesAnUnsupportedDifficulty) {
    OpenMenus();
    chapters->SwitchChapter(1);  // from the last to the first
    ASSERT_EQ(chapters->index(), 0);
    // Practice is chosen while the farmhouse is shown, because that chapter supports it. Paging
    // away then has to deal with a mode the next chapter lacks.
    Difficulty::SetDifficultyMode(DifficultyDatabase::GetDifficulty("practice"));
    chapters->SwitchChapter(-1);  // left from the first: the last, which has no practice
    EXPECT_EQ(chapters->index(), Count() - 1);
    ChapterData* last = Chapter(Count() - 1);
    ASSERT_FALSE(last->IsDifficultySupported("practice"));
    // No frame has run since paging, so SwitchChapter itself replaced the mode. It takes the first
    // mode the chapter lists and stores that in the settings too.
    EXPECT_EQ(Difficulty::currentMode(), last->difficulties.front().get());
    EXPECT_EQ(Settings::data.currentDifficulty, last->difficulties.front()->id);
}

// The mode is set behind the screen's back, without paging, so only the frame that follows can
// undo it. What comes back is the database's default mode, whereas paging falls back to the first
// mode of the chapter.
TEST_F(ChapterTest, PracticeInThePresentsChapterIsUndoneTheNextFrame) {
    OpenMenus();
    ASSERT_EQ(chapters->currentChapter()->id, ChapterData::kPresentsId);
    Difficulty::SetDifficultyMode(DifficultyDatabase::GetDifficulty("practice"));
    Frames(1);
    EXPECT_EQ(Difficulty::currentMode(), DifficultyDatabase::defaultMode());
}

TEST_F(ChapterTest, ALockedChapterShowsItsPriceAndIsOfferedByTheStoreHalfASecondLater) {
    OpenMenus();
    ChapterData* locked = chapters->currentChapter();
    ASSERT_FALSE(UI_ChapterSelect::IsUnlocked(locked));
    // While a chapter is locked the play button carries its price, and the way to the difficulty
    // screen is hidden.
    EXPECT_EQ(chapters->_playText.textLabel->text, "500");
    EXPECT_FALSE(chapters->_difficultyButton->activeSelf());
    StoreItemData* offered = nullptr;
    // The listener writes to a local variable through a reference, so the event must not be raised
    // after the test body has ended.
    UI_Store::remotePurchaseEvent().AddListener(UI_Store::remotePurchaseEvent().Bind(
        chapters, &offered, [&](StoreItemData* item) { offered = item; }));
    Tap("PlayButton");
    EXPECT_EQ(host->currentMenu(), host->_storeMenu.get());
    EXPECT_FALSE(chapters->isOpen());  // covered by the store
    // The half second ends between frame 20 and frame 35: the offer must still be missing at the
    // first check and present at the second.
    Frames(20);
    EXPECT_EQ(offered, nullptr);
    Frames(15);
    EXPECT_EQ(offered, locked->storeItem.get());
    // The store asks to buy it; the player has no coins for it.
    EXPECT_TRUE(Showing("Modal"));
}

TEST_F(ChapterTest, TheOfferComesEvenWhenTheChapterScreenIsGone) {
    OpenMenus();
    StoreItemData* offered = nullptr;
    // Bound to the host this time, since the chapter screen leaves with its scene while the host
    // stays loaded.
    UI_Store::remotePurchaseEvent().AddListener(
        UI_Store::remotePurchaseEvent().Bind(host, &offered, [&](StoreItemData* item) { offered = item; }));
    chapters->PurchaseChapter();
    // No frame runs between the purchase and the unload, so the offer is still pending when its
    // screen goes. From here on the chapters pointer must not be used.
    scenes().UnloadSceneNow(scenes().GetSceneByName("MainMenu"));
    Frames(40);
    EXPECT_NE(offered, nullptr);
}

TEST_F(ChapterTest, TheDifficultyScreenListsTheChaptersModesAndCoversTheChapterScreen) {
    OpenMenus();
    chapters->SwitchChapter(1);  // the farmhouse: four modes, practice among them
    Tap("DifficultyButton");
    EXPECT_TRUE(difficulty->isOpen());
    EXPECT_FALSE(chapters->isOpen());
    ChapterData* chapter = chapters->currentChapter();
    ASSERT_EQ(difficulty->elements().size(), chapter->difficulties.size());
    EXPECT_EQ(difficulty->_timeValue->text, "00:00:00");
    EXPECT_EQ(difficulty->_scoreValue->text, "0");
    // The best run of this chapter and mode, once there is one.
    StatsItem best;
    best.difficulty = Difficulty::currentMode()->id;
    best.gameMode = chapter->id;
    best.score = 1200;
    best.slimes = 3;
    // 3725 seconds are 1 hour (3600), 2 minutes (120) and 5 seconds, shown as 01:02:05.
    best.time = 3725.0f;
    Leaderboard::SendScore(best);
    // Opening is when the screen reads the best run, so it is closed and opened again to pick up
    // the score just sent.
    difficulty->Close();
    difficulty->Open();
    EXPECT_EQ(difficulty->_timeValue->text, "01:02:05");
    EXPECT_EQ(difficulty->_scoreValue->text, "1200");
    EXPECT_EQ(difficulty->_slimesValue->text, "3");
    EXPECT_EQ(difficulty->_slimesCollected.textLabel->text, "Family found");
    EXPECT_TRUE(difficulty->_familyNeededTitle->activeSelf());
    EXPECT_EQ(difficulty->_slimesNeeded->text, Difficulty::currentMode()->familyToSave);

    // Picking a mode marks it and saves it.
    auto* hard = difficulty->elements().back().get();
    hard->SelectMode();
    EXPECT_TRUE(hard->selected());
    EXPECT_EQ(Settings::data.currentDifficulty, hard->_data->id);
    EXPECT_FALSE(difficulty->elements().front()->selected());

    // A host menu over it closes it; closing the menu brings back only the chapter screen.
    Tap("SettingsButton");
    EXPECT_FALSE(difficulty->isOpen());
    EXPECT_FALSE(chapters->isOpen());
    host->CloseMenu();
    EXPECT_TRUE(chapters->isOpen());
    Frames(2);
    // The list is emptied after the screen has closed, so the hard pointer taken from it must not
    // be used any more.
    EXPECT_TRUE(difficulty->elements().empty());
}

TEST_F(ChapterTest, ThePresentsChapterLabelsPresentsAndHidesTheFamilyNeeded) {
    OpenMenus();
    ASSERT_EQ(chapters->currentChapter()->id, ChapterData::kPresentsId);
    // Opened directly, because this chapter is locked on a fresh profile and its difficulty button
    // is hidden.
    difficulty->Open();
    EXPECT_EQ(difficulty->_slimesCollected.textLabel->text, "Presents found");
    EXPECT_FALSE(difficulty->_familyNeededTitle->activeSelf());
    EXPECT_FALSE(difficulty->_slimesNeeded->gameObject()->activeSelf());
}

TEST_F(ChapterTest, EscapeBacksOutOfTheHostMenuThenTheDifficultyScreen) {
    OpenMenus();
    chapters->SwitchChapter(1);
    Tap("DifficultyButton");
    host->OpenMenu(host->_storeMenu.get());
    Frames(1);
    EXPECT_FALSE(difficulty->isOpen());  // the host's menu closed it
    difficulty->Open();
    host->OpenMenu(host->_storeMenu.get());
    // The waits keep the two presses apart. The check after two frames falls inside the first
    // wait, when only the host's menu may have closed; five more frames take in the second press.
    Script("key escape\nwait 3\nkey escape\nwait 3\n");
    Frames(2);
    EXPECT_EQ(host->currentMenu(), nullptr);
    Frames(5);
    EXPECT_FALSE(difficulty->isOpen());
    EXPECT_TRUE(chapters->isOpen());
}

}  // namespace
