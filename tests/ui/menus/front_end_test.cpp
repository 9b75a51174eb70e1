// The way from the splash to the chapter screen: logos, age gate and press start.
#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/cursor.h"
#include "engine/ui/input_field.h"
#include "ui/menus/logo_train.h"
#include "ui/menus/main_menu.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/ui_chapter_select.h"
#include "ui/menus/ui_press_start.h"

namespace {

// Follows a player from the splash logos through the age gate and press start to the chapter
// screen and into a game, checking which scenes are loaded and what outlasts a restart. Each test
// loads a scene, looks up its components and then runs frames, because the steps take effect over
// several of them. The saved age and UI_PressStart::hasShown decide which steps appear, so a test
// sets them before it loads the main menu. Components leave with their scene and have to be looked
// up again after a reload or a restart.
class FrontEndTest : public quarb_test::MenuTest {};

// The cases sit on both sides of two limits: 1 is refused and 2 accepted, 13 counts as under age
// and 14 does not. Digits alone are therefore not enough, as 0 and 1 show.
TEST_F(FrontEndTest, TheAgeGateTakesTwoOrMoreInDigitsAndTellsTheAdvertSdk) {
    struct Case {
        const char* typed;
        bool accepted;
        bool underAge;
    };
    for (const Case& c : {Case{"", false, false}, Case{"-", false, false}, Case{"abc", false, false},
                          Case{"1", false, false}, Case{"0", false, false}, Case{"2", true, true},
                          Case{"13", true, true}, Case{"14", true, false}, Case{"99", true, false}}) {
        SCOPED_TRACE(c.typed);
        // An age accepted in an earlier round would skip the gate, so each round starts from an
        // empty profile.
        Restart(true);
        Load("MainMenu");
        Frames(1);
        auto* menu = Find<MainMenu>("MainMenu");
        auto* gate = menu->ageGate();
        ASSERT_NE(gate, nullptr);
        // What reaches the field bypasses its filter: the confirm reads the text itself.
        gate->input()->SetTextWithoutNotify(c.typed);
        gate->_confirmButton->Press();
        Frames(1);
        EXPECT_EQ(menu->ageGate() == nullptr, c.accepted);
        // The answer is optional and stays unset until an age is accepted. A refused text must
        // leave it empty, not false.
        EXPECT_EQ(MainMenu::underAgeOfConsent().has_value(), c.accepted);
        // The checks below need an accepted age: dereferencing the empty optional would be
        // undefined, and std::stoi throws on a text such as "abc".
        if (!c.accepted) continue;
        EXPECT_EQ(*MainMenu::underAgeOfConsent(), c.underAge);
        EXPECT_EQ(SaveInfo::data()->age, std::stoi(c.typed));
    }
}

TEST_F(FrontEndTest, AnAgeIsReadAsDigitsOnly) {
    EXPECT_EQ(MainMenu::ParseAge("13"), 13);
    EXPECT_EQ(MainMenu::ParseAge("007"), 7);
    // std::stoi would read "-5", " 1" and the start of "1a" as numbers, so the whole text has to
    // be checked. "1234" is refused although it is all digits.
    for (const char* bad : {"", "-", "-5", "1a", " 1", "1234", "99999999999"})
        EXPECT_FALSE(MainMenu::ParseAge(bad).has_value()) << bad;
}

TEST_F(FrontEndTest, ASavedAgeSkipsTheGateAndTheAgeSurvivesARestart) {
    // Locked as the start-up leaves it: the menus free it, and the gate leaves it free.
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    Load("MainMenu");
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    Frames(1);
    // The age is typed and confirmed with keys alone, so the field has to accept input without
    // being tapped first.
    Script("type 13\nkey return\n");
    Frames(4);
    EXPECT_EQ(Find<MainMenu>("MainMenu")->ageGate(), nullptr);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    // Restarts over the same profile, so the age can only come back from what was stored.
    Restart();
    EXPECT_EQ(SaveInfo::data()->age, 13);
    Load("MainMenu");
    Frames(1);
    EXPECT_EQ(Find<MainMenu>("MainMenu")->ageGate(), nullptr);
    // No gate was shown this time, so the answer has to come from the saved age while the menu
    // loads.
    EXPECT_TRUE(MainMenu::underAgeOfConsent().value());
}

TEST_F(FrontEndTest, ALogoWhoseVideoCannotPlayShowsAsAStillForItsTime) {
    Load("SplashScreen");
    Frames(1);
    auto* train = Find<LogoTrain>("SplashCanvas");
    auto* maker = engine::GameObject::Find("MakerLogo");
    ASSERT_NE(maker, nullptr);
    const float start = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return !maker->activeSelf(); }));
    EXPECT_NEAR(engine::Time::time() - start, train->_timeOnLogo, 0.05f);
    // The logo without video stays the same time after the pause between them.
    engine::GameObject* game = train->_logos[1].get();
    // Waits out the pause first, so the time below is measured from the frame in which the second
    // logo appears.
    ASSERT_TRUE(RunUntil([&] { return game && game->activeSelf(); }));
    const float shown = engine::Time::time();
    ASSERT_TRUE(RunUntil([&] { return !game->activeSelf(); }));
    EXPECT_NEAR(engine::Time::time() - shown, train->_timeOnLogo, 0.05f);
    EXPECT_TRUE(RunUntil([&] { return scenes().GetSceneByName("MainMenu") != nullptr; }));
    EXPECT_EQ(scenes().GetSceneByName("SplashScreen"), nullptr);
}

TEST_F(FrontEndTest, TwoTapsLeaveTheLogosOnceAfterATenthOfASecond) {
    Load("SplashScreen");
    Frames(2);
    auto* train = Find<LogoTrain>("SplashCanvas");
    ASSERT_EQ(train->_touchesToSkip, 2);
    // Four presses, two more than are needed. The extra ones arrive while the logos are already
    // being left and must not queue another scene change.
    Script("key space\nwait 2\nkey space\nwait 2\nkey space\nkey space\n");
    ASSERT_TRUE(RunUntil([&] { return train->leaving(); }, 10));
    EXPECT_TRUE(engine::GameObject::Find("Coverup")->activeSelf());
    // Fails only when both hold: the logo is still showing and a scene change is already queued.
    EXPECT_FALSE(engine::GameObject::Find("MakerLogo")->activeSelf() &&
                 Orvak::Common::Utility::SceneTransition::queuedCount() > 0);
    // The cover is up at this point, but the transition starts only 0.1 seconds later. The
    // tolerance of 0.02 allows for the time being seen in whole frames.
    const float left = engine::Time::time();
    ASSERT_TRUE(RunUntil([] { return Orvak::Common::Utility::SceneTransition::transitioning(); }, 30));
    EXPECT_NEAR(engine::Time::time() - left, 0.1f, 0.02f);
    Settle();
    EXPECT_NE(scenes().GetSceneByName("MainMenu"), nullptr);
    // Gives a second scene change time to show up before the queue is checked.
    Frames(10);
    EXPECT_EQ(Orvak::Common::Utility::SceneTransition::queuedCount(), 0u);
    EXPECT_FALSE(Orvak::Common::Utility::SceneTransition::transitioning());
}

TEST_F(FrontEndTest, PressStartShowsOncePerProcessThenOpensTheChapterScreenAtOnce) {
    SaveInfo::SetAge(30);
    Load("MainMenu");
    Frames(2);
    auto* press = Find<UI_PressStart>("MenuCanvas");
    // Already true before any key is pressed: the flag marks that the show has begun, not that it
    // has been completed.
    EXPECT_TRUE(UI_PressStart::hasShown);
    EXPECT_TRUE(press->_pressStartCanvas->activeSelf());
    EXPECT_EQ(press->_versionNumber->text, "v1.0.0");
    Script("wait 150\nkey space\nwait 2\n");
    ASSERT_TRUE(RunUntil([&] { return press->_mainMenuCanvas->activeSelf(); }, 400));
    // The host's scene arrives through a queued scene change, so the queue has to drain before it
    // is looked for.
    Settle();
    EXPECT_NE(scenes().GetSceneByName("MenuGlobal"), nullptr);
    auto* chapters = Find<UI_ChapterSelect>("ChapterSelect");
    EXPECT_TRUE(chapters->isOpen());

    // Back at the main menu in the same process: no show, the chapter screen at once.
    scenes().UnloadSceneNow(scenes().GetSceneByName("MainMenu"));
    Load("MainMenu");
    Frames(1);
    // The earlier pointer went with the unloaded scene, so the component is looked up afresh.
    press = Find<UI_PressStart>("MenuCanvas");
    EXPECT_FALSE(press->_pressStartCanvas->activeSelf());
    EXPECT_TRUE(press->_mainMenuCanvas->activeSelf());
    EXPECT_TRUE(Find<UI_ChapterSelect>("ChapterSelect")->isOpen());
}

TEST_F(FrontEndTest, PlayingAChapterFadesTheMenuAndLoadsTheGameBehindTheLoadingScreen) {
    SaveInfo::SetAge(30);
    UI_PressStart::hasShown = true;
    Load("MainMenu");
    Frames(2);
    auto* chapters = Find<UI_ChapterSelect>("ChapterSelect");
    // A fresh profile shows the locked chapter first, and playing that one would lead to the store
    // instead of a game.
    chapters->SwitchChapter(-1);  // the open farmhouse
    chapters->SelectChapter();
    chapters->SelectChapter();  // twice: one intro
    auto* menu = Find<MainMenu>("MainMenu");
    EXPECT_TRUE(menu->introStarted());
    ASSERT_TRUE(RunUntil([&] { return scenes().GetSceneByName("LoadingScreen") != nullptr; }, 600));
    // Loading the game takes several queued scene changes to finish, so this wait gets twice the
    // usual frame limit.
    Settle(1200);
    EXPECT_NE(scenes().GetSceneByName("Game"), nullptr);
    EXPECT_NE(scenes().GetSceneByName("FarmHouse"), nullptr);
    EXPECT_EQ(scenes().GetSceneByName("MainMenu"), nullptr);
    EXPECT_EQ(scenes().GetSceneByName("LoadingScreen"), nullptr);
    EXPECT_EQ(scenes().activeScene(), scenes().GetSceneByName("FarmHouse"));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
