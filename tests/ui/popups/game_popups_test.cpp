// The popups of play: the keypad's entry, verdict and exits, the notes, the story clues and the
// pause popup with its quit question.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/glossa/glossa.h"
#include "common/spine/scene_transition.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/random.h"
#include "systems/inventory/inventory.h"
#include "systems/profile/lives.h"
#include "ui/popups/game_popup_keypad.h"
#include "ui/popups/game_popup_note_paper.h"
#include "ui/popups/game_popup_pause.h"
#include "ui/popups/game_popup_story_clue.h"
#include "ui/popups/hud_game_popups.h"
#include "ui/ui_fixture.h"
#include "world/doors/door_codes.h"
#include "world/puzzles/wire_box_symbol_database.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Sub = GameState::GameplaySubstate;

namespace {

// Drives popups inside the loaded Game scene through the same event and queue that play uses: Show
// raises the event with a template, runs a frame and reads the popup back from the queue. The door
// events are recorded in exits and fails, which the tests compare with the door and group of the
// keypad they opened. SetUp must load the scene before it can find the queue, and it ends in free
// roam because the queue opens popups only there. A test that shows several popups has to close
// each one and run a frame before the next can open.
class GamePopupsTest : public quarb_test::UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        StartUp();
        Orvak::Glossa::Glossa::SetLanguage(Orvak::Glossa::GlossaLanguage::English);
        auto game = scenes().LoadScene("Game");
        ASSERT_TRUE(game.ok()) << game.error();
        queue = engine::GameObject::Find("PopupCanvas")->GetComponent<HUD_GamePopups>();
        ASSERT_NE(queue, nullptr);
        // Seeded before the codes are generated, so codes drawn from this generator repeat from
        // run to run.
        engine::Random::InitState(7);
        DoorCodes::GenerateDoorCodes();
        // Events are appended as door and group pairs, so a test can check how many came as well
        // as which; the lists grow until a test clears them.
        DoorCodes::exitKeypadEvent().AddListener(
            DoorCodes::IntIntEvent::Bind(this, &exits, [this](int d, int g) { exits.emplace_back(d, g); }));
        DoorCodes::keypadFailEvent().AddListener(
            DoorCodes::IntIntEvent::Bind(this, &fails, [this](int d, int g) { fails.emplace_back(d, g); }));
        GameState::ChangeToGameplayState(Sub::FreeRoam);
        Frames(1);
    }
    // Opens a popup template through the queue, as the world's triggers do.
    template <class T>
    T* Show(const std::string& path) {
        // Failures here are EXPECTs because the fatal ASSERT macros work only in functions
        // returning void. Callers therefore assert on the returned pointer themselves.
        auto tpl = eng().assets().LoadTemplate(path);
        EXPECT_TRUE(tpl.ok()) << tpl.error();
        GameEventInfo info;
        info.PutObject("Prefab", *tpl);
        GameEventManager::Invoke(GameEventDatabase::instance()->showGamePopupEvent.get(), info);
        // Raising the event only queues the template; the queue opens it during this frame.
        Frames(1);
        // The cast gives null both when nothing opened and when the open popup is of another type.
        auto* popup = dynamic_cast<T*>(queue->currentPopup());
        EXPECT_NE(popup, nullptr) << path;
        return popup;
    }
    // The first number is the door and the second its group: Keypad(2, 1) opens
    // Popup_Keypad_2_1.json.
    GamePopup_Keypad* Keypad(int d, int g) {
        return Show<GamePopup_Keypad>("templates/ui/popups/keypad/Popup_Keypad_" + std::to_string(d) + "_" +
                                      std::to_string(g) + ".json");
    }
    static std::string Code(int d) { return DoorCodes::doorCodes()[static_cast<size_t>(d)]->code; }
    // Taps one on-screen key per character, so "12" taps Key1 and then Key2.
    void Enter(const std::string& digits) {
        for (char c : digits)
            Tap(std::string("Key") + c);
    }

    HUD_GamePopups* queue = nullptr;
    std::vector<std::pair<int, int>> exits, fails;
};

TEST_F(GamePopupsTest, TheKeypadShowsItsLetterAndOnlyTheLastDigitsOfALongEntry) {
    auto* keypad = Keypad(3, 1);
    ASSERT_NE(keypad, nullptr);
    EXPECT_EQ(keypad->_letterText->text, DoorCodes::doorCodes()[3]->idLetter);
    EXPECT_TRUE(keypad->readout().empty());
    Enter("12345");
    EXPECT_EQ(keypad->readout(), "5") << "a fifth digit starts a new entry";
    EXPECT_EQ(keypad->_readoutText->text, "5");
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UINoPause) << "the world goes on around a keypad";
}

TEST_F(GamePopupsTest, ARightCodeUnlocksItsGroupAndAWrongOrShortOneFails) {
    struct Row {
        const char* what;
        std::string entry;
        bool success;
    };
    const std::string right = Code(2);
    // The short entry is the right code cut to three digits, and the wrong one moves to 2222
    // should the code happen to be 1111. The right code has to come last: an unlocked group stays
    // unlocked, and the earlier rows expect it locked.
    const Row rows[] = {{"short", right.substr(0, 3), false},
                        {"wrong", right == "1111" ? "2222" : "1111", false},
                        {"right", right, true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Each row counts its own events, so what the row before recorded must go.
        fails.clear();
        exits.clear();
        auto* keypad = Keypad(2, 1);
        ASSERT_NE(keypad, nullptr);
        Enter(r.entry);
        Tap("KeypadConfirm");
        EXPECT_TRUE(keypad->confirming());
        EXPECT_EQ(keypad->_successImage->enabled(), r.success);
        EXPECT_EQ(keypad->_dashes->activeSelf(), !r.success);
        EXPECT_FALSE(Showing("KeypadBack")) << "no way back while the verdict shows";
        // Called directly because the button is hidden by now; during the verdict the call must
        // leave the keypad open and send no exit.
        keypad->CloseButton();
        EXPECT_TRUE(exits.empty());
        // Turns the verdict's seconds into frames at 60 a second, with two to spare; half a second
        // would give 32.
        Frames(static_cast<int>(GamePopup_Keypad::kConfirmTime * 60) + 2);
        EXPECT_EQ(DoorCodes::codeDoorsUnlocked()[2].doorGroup[1], r.success);
        EXPECT_EQ(fails.size(), r.success ? 0u : 1u);
        EXPECT_EQ(queue->currentPopup(), nullptr) << "the verdict closes the keypad";
        // The exit event follows one frame after the popup has gone, for a failed code as well as
        // a right one.
        Frames(1);
        EXPECT_EQ(exits, (std::vector<std::pair<int, int>>{{2, 1}}))
            << "the popup's exit frees its own group";
    }
    // The code was entered at group 1, so group 0 of the same door must still be locked.
    EXPECT_FALSE(DoorCodes::codeDoorsUnlocked()[2].doorGroup[0]);
}

TEST_F(GamePopupsTest, TheKeyboardTypesConfirmsAndBacksOut) {
    auto* keypad = Keypad(0, 0);
    ASSERT_NE(keypad, nullptr);
    // Builds one key line per digit and then return. A four-digit code makes five lines, which the
    // five frames below play out.
    std::string script;
    for (char c : Code(0))
        script += std::string("key ") + c + "\n";
    Script(script + "key return\n");
    Frames(5);
    EXPECT_EQ(keypad->readout(), Code(0));
    EXPECT_TRUE(keypad->confirming()) << "Enter confirms";
    // Leaves the verdict time to run out, since the door unlocks at its end and not on Enter.
    Frames(60);
    EXPECT_TRUE(DoorCodes::codeDoorsUnlocked()[0].doorGroup[0]);

    // The first keypad has sent its own exit, which would otherwise be counted with the second's.
    exits.clear();
    keypad = Keypad(1, 0);
    ASSERT_NE(keypad, nullptr);
    Script("key escape\n");
    Frames(1);
    EXPECT_EQ(queue->currentPopup(), nullptr) << "Escape backs out";
    EXPECT_TRUE(exits.empty()) << "the exit comes a frame after the popup is gone";
    Frames(1);
    EXPECT_EQ(exits, (std::vector<std::pair<int, int>>{{1, 0}}));
    // Neither a right code nor backing out counts as a failed entry.
    EXPECT_TRUE(fails.empty());
}

TEST_F(GamePopupsTest, AKeypadClosedByTheQueueStillFreesItsGroup) {
    auto* keypad = Keypad(4, 1);
    ASSERT_NE(keypad, nullptr);
    // A half-typed entry is dropped on closing: the group is freed, but no failure is reported.
    Enter("12");
    queue->CloseCurrent();  // as when the player is caught
    // One frame lets the popup go and the next brings its exit event.
    Frames(1);
    Frames(1);
    EXPECT_EQ(exits, (std::vector<std::pair<int, int>>{{4, 1}}));
    EXPECT_TRUE(fails.empty());
}

TEST_F(GamePopupsTest, AKeypadOfADoorOutsideTheRegistryRefusesToConfirm) {
    // Placed under the canvas by hand instead of through the queue, so that the door number can be
    // changed before the keypad is used.
    auto* go = Instantiate("templates/ui/popups/keypad/KeypadPopup.json", queue->transform());
    ASSERT_NE(go, nullptr);
    auto* keypad = go->GetComponent<GamePopup_Keypad>();
    // The registry holds doors 0 to 4, so 6 lies past its end and must be caught before it is used
    // as an index.
    keypad->_doorNumber = 6;
    engine::Log::StartCapture();
    keypad->Confirm();
    EXPECT_TRUE(engine::Log::CapturedContains(
        "GamePopup_Keypad \"KeypadPopup\": keypad door number 6 is outside 0-4"));
    engine::Log::StopCapture();
    // The refusal comes before any verdict starts, so the keypad is still open for input.
    EXPECT_FALSE(keypad->confirming());
}

TEST_F(GamePopupsTest, NotesShowACodeASymbolOrTheJoke) {
    auto* symbols =
        eng().assets().Find<WireBox_SymbolDatabase>("assets/puzzles/wire_box_symbol_database.json");
    ASSERT_NE(symbols, nullptr);
    ASSERT_EQ(symbols->_symbolSets.size(), 5u);
    // The same k picks the door, the note template and the symbol set, so a note wired to the
    // wrong door shows up as a mismatch.
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        auto* pin = Show<GamePopup_NotePaper>("templates/ui/popups/notes/Popup_Note_Pin_" +
                                              std::to_string(k) + ".json");
        ASSERT_NE(pin, nullptr);
        Frames(1);
        const auto& code = *DoorCodes::doorCodes()[static_cast<size_t>(k)];
        // The letter stands directly before the digits: door letter A with code 1234 would read
        // A1234.
        EXPECT_EQ(pin->_text->text, code.idLetter + code.code);
        EXPECT_FALSE(pin->_symbolImage->gameObject()->activeSelf());
        // The queue holds one popup at a time, so the pin note has to be gone before the symbol
        // note can open.
        pin->Close();
        Frames(1);
        auto* sym = Show<GamePopup_NotePaper>("templates/ui/popups/notes/Popup_Note_Sym_" +
                                              std::to_string(k) + ".json");
        ASSERT_NE(sym, nullptr);
        Frames(1);
        EXPECT_TRUE(sym->_text->text.empty());
        EXPECT_TRUE(sym->_symbolImage->gameObject()->activeSelf());
        // Set k supplies the symbols and the wire code of the same index chooses one of them.
        EXPECT_EQ(sym->_symbolImage->sprite,
                  symbols->ReturnSymbol(k, DoorCodes::wireCodes()[static_cast<size_t>(k)]));
        sym->Close();
        Frames(1);
    }
    auto* joke = Show<GamePopup_NotePaper>("templates/ui/popups/notes/Popup_Note_Joke.json");
    ASSERT_NE(joke, nullptr);
    Frames(1);
    EXPECT_EQ(joke->_text->text, "Look Behind You");
}

TEST_F(GamePopupsTest, AStoryClueJoinsTheInventoryOnlyTheFirstTime) {
    std::vector<StoryClueDataObject*> heard;
    GamePopup_StoryClue::collectedClueEvent().AddListener(GamePopup_StoryClue::ClueEvent::Bind(
        this, &heard, [&heard](StoryClueDataObject* c) { heard.push_back(c); }));
    // Measured first so that the check at the end counts only what this test adds, whatever the
    // inventory already held.
    const size_t before = Inventory::collectedClues()->size();
    // The card must look the same on both showings; only the collecting, checked after the loop,
    // differs between them.
    for (int time = 0; time < 2; ++time) {
        auto* card = Show<GamePopup_StoryClue>("templates/ui/popups/story/Popup_Story_Diary.json");
        ASSERT_NE(card, nullptr);
        Frames(1);
        EXPECT_EQ(card->_titleText.textLabel->text, "Mum's Diary");
        EXPECT_EQ(card->_iconImage->sprite, card->data->sprite);
        card->Close();
        Frames(1);
    }
    EXPECT_EQ(Inventory::GetItemCount("clue_diary"), 1);
    ASSERT_EQ(heard.size(), 1u) << "a clue seen twice adds nothing";
    EXPECT_EQ(heard[0]->id, "clue_diary");
    EXPECT_EQ(Inventory::collectedClues()->size(), before + 1) << "the inventory hears the clue";
}

TEST_F(GamePopupsTest, EscapePausesAndResumesAndQuittingEndsTheRunWithoutLives) {
    Script("key escape\n");
    Frames(3);
    auto* pause = dynamic_cast<GamePopup_Pause*>(queue->currentPopup());
    ASSERT_NE(pause, nullptr) << "Escape in free roam opens the pause popup";
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UIPause);
    Frames(30);  // the menu host loads
    EXPECT_TRUE(Orvak::Common::Utility::SceneTransition::loadedScenes().count("MenuGlobal"));

    // Out of its own sub-state (a menu over a catch) the pause button does not close it.
    GameState::gameState = GameState::State::Menu;
    // The two fields are set directly, which puts the game in a menu over a cinematic while the
    // pause popup stays open.
    GameState::gameplaySubstate = Sub::Cinematic;
    Script("key escape\n");
    Frames(3);
    EXPECT_EQ(queue->currentPopup(), pause);
    // With the popup's own sub-state back, the same key that was ignored a moment ago now closes
    // it.
    GameState::ChangeToGameplayState(Sub::UIPause);
    Script("key escape\n");
    Frames(3);
    EXPECT_EQ(queue->currentPopup(), nullptr) << "the pause button resumes";
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    // The menu host is unloaded over several frames after the popup has closed.
    Frames(30);
    EXPECT_FALSE(Orvak::Common::Utility::SceneTransition::loadedScenes().count("MenuGlobal"));

    // Starting from a full count shows that the -1 below comes from quitting and not from earlier
    // losses.
    Lives::ResetLives();
    Script("key escape\n");
    Frames(3);
    ASSERT_NE(dynamic_cast<GamePopup_Pause*>(queue->currentPopup()), nullptr);
    Tap("QuitButton");
    ASSERT_TRUE(Showing("QuitQuestion"));
    Script("key escape\n");
    Frames(2);
    EXPECT_FALSE(Showing("QuitQuestion")) << "Escape answers the question first";
    // Escape removed only the question, so the pause popup is still there for the second tap on
    // the quit button.
    ASSERT_NE(queue->currentPopup(), nullptr);
    Tap("QuitButton");
    Tap("ConfirmButton");
    Frames(2);
    EXPECT_EQ(Lives::lives(), -1) << "no respawn follows a quit";
    EXPECT_TRUE(Lives::IsDead());
    EXPECT_EQ(queue->currentPopup(), nullptr);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UIPause) << "game over keeps the game paused";
    // The popup is gone at once, while the game over scene takes longer to load.
    Frames(60);
    EXPECT_TRUE(Orvak::Common::Utility::SceneTransition::loadedScenes().count("MenuGameOver"));
}

}  // namespace
