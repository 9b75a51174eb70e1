// The popup bases and the in-game queue: sub-state holding, the pointer, the dialogs' buttons and
// keys, the quantity dialog's rules, and one popup at a time through the queue.
#include <gtest/gtest.h>

#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "common/glossa/glossa.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/input/cursor.h"
#include "engine/ui/canvas_group.h"
#include "systems/profile/coins.h"
#include "ui/popups/game_popup_modal_input.h"
#include "ui/popups/game_popup_modal_quantity.h"
#include "ui/popups/hud_game_popups.h"
#include "ui/ui_fixture.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Glossa::GlossaData;
using Sub = GameState::GameplaySubstate;

namespace {

// Tests popups at two levels inside the loaded Game scene. Open places a dialog straight under the
// popup canvas, so several can be up together and be examined on their own, while Raise sends the
// show event and lets the queue decide when to open. Both share the static game sub-state, which
// popups take while open and the queue reads before opening, so the tests set it explicitly where
// it matters. Closing and opening need frames to take effect, hence the frame runs between steps.
class PopupTest : public quarb_test::UiGameTest {
  protected:
    void SetUp() override {
        UiGameTest::SetUp();
        Orvak::Glossa::Glossa::SetLanguage(Orvak::Glossa::GlossaLanguage::English);
        auto game = scenes().LoadScene("Game");
        ASSERT_TRUE(game.ok()) << game.error();
        queue = engine::GameObject::Find("PopupCanvas")->GetComponent<HUD_GamePopups>();
        ASSERT_NE(queue, nullptr);
        Frames(1);
    }
    template <class T>
    T* Open(const std::string& tpl) {
        // Gives null when the template cannot be made or its root lacks the component.
        auto* go = Instantiate("templates/ui/popups/" + tpl, queue->transform());
        return go ? go->GetComponent<T>() : nullptr;
    }
    GlossaData* Line(const std::string& name) {
        return dynamic_cast<GlossaData*>(eng().assets().Find("assets/glossa/lines/" + name + ".json"));
    }
    void Raise(engine::Object* prefab) {
        GameEventInfo info;
        // A null prefab still raises the event but leaves the "Prefab" entry out, which is how the
        // queue's handling of an incomplete event is tested.
        if (prefab) info.PutObject("Prefab", prefab);
        GameEventManager::Invoke(GameEventDatabase::instance()->showGamePopupEvent.get(), info);
    }
    engine::Template* Template(const std::string& path) {
        auto t = eng().assets().LoadTemplate(path);
        EXPECT_TRUE(t.ok()) << t.error();
        // A failed load is reported and gives null, so the caller does not read an empty result.
        return t.ok() ? *t : nullptr;
    }
    HUD_GamePopups* queue = nullptr;
};

TEST_F(PopupTest, APopupHoldsItsSubstateAndGivesBackOnlyItsOwn) {
    GameState::ChangeToGameplayState(Sub::FreeRoam);
    auto* popup = Open<GamePopup_Modal>("Modal.json");
    ASSERT_NE(popup, nullptr);
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UINoPause);
    popup->Close();
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);

    // A cinematic that took over while the popup was open keeps the sub-state.
    popup = Open<GamePopup_Modal>("Modal.json");
    Frames(1);
    GameState::ChangeToGameplayState(Sub::Cinematic);
    // Destroyed from outside rather than closed: this path must also check that the sub-state is
    // still the popup's own before giving it back.
    engine::Object::Destroy(popup->gameObject());
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::Cinematic);
}

TEST_F(PopupTest, ThePointerIsFreedAndLockedAgainOnlyWhenItWasLocked) {
    // Set before the popup opens, because what it gives back depends on the lock it found.
    engine::Cursor::setLockState(engine::CursorLockMode::Locked);
    auto* popup = Open<GamePopup_Modal>("Modal.json");
    Frames(1);
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    EXPECT_TRUE(engine::Cursor::visible());
    popup->Close();
    // No frame has run since Close, so the pointer is given back by the call itself and not by the
    // later destruction.
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
    Frames(1);

    // The opposite start: a pointer that was free must not end up locked.
    engine::Cursor::setLockState(engine::CursorLockMode::None);
    popup = Open<GamePopup_Modal>("Modal.json");
    Frames(1);
    popup->Close();
    EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::None);
    // A popup already gone only gives the pointer back.
    Frames(1);
}

TEST_F(PopupTest, AModalShowsItsTextsAndTheButtonsItIsGiven) {
    auto* modal = Open<GamePopup_Modal>("Modal.json");
    int confirmed = 0;
    // With no description line the text becomes a single blank, which the appended text below
    // builds on.
    modal->Initialize(Line("popup_ok"), nullptr, false);
    modal->AddButtonEvents([&] { ++confirmed; }, {}, true);
    Frames(1);
    EXPECT_EQ(modal->_title.textLabel->text, "OK");
    EXPECT_EQ(modal->_description.textLabel->text, " ");
    EXPECT_TRUE(Showing("ConfirmButton"));
    EXPECT_FALSE(Showing("CancelButton"));
    // The title is joined directly, "OK" and "!" giving "OK!", while the description puts a space
    // between its parts. Its blank, that space and "10?" make the two leading spaces expected
    // below.
    modal->AppendToTitle("!");
    modal->AppendToDescription("10?");
    modal->OverrideButtonText("Buy", "");
    EXPECT_EQ(modal->_title.textLabel->text, "OK!");
    EXPECT_EQ(modal->_description.textLabel->text, "  10?");
    EXPECT_EQ(modal->_confirmText->text, "Buy");
    EXPECT_EQ(modal->_cancelText->text, "Cancel");
    Tap("ConfirmButton");
    EXPECT_EQ(confirmed, 1);
    Frames(1);
    EXPECT_FALSE(Showing("ConfirmButton"));
}

TEST_F(PopupTest, EnterConfirmsAndEscapeCancelsTheDialogOnTop) {
    auto* below = Open<GamePopup_Modal>("Modal.json");
    // Opened second, so it becomes the top dialog and is the one that takes the keys.
    auto* above = Open<GamePopup_Modal>("Modal.json");
    std::vector<std::string> pressed;
    below->Initialize(Line("popup_ok"), Line("popup_ok"), true);
    below->AddButtonEvents([&] { pressed.push_back("below ok"); }, [&] { pressed.push_back("below cancel"); },
                           true);
    above->Initialize(Line("popup_ok"), Line("popup_ok"), true);
    above->AddButtonEvents([&] { pressed.push_back("above ok"); }, [&] { pressed.push_back("above cancel"); },
                           true);
    Frames(1);
    EXPECT_EQ(GamePopup_Modal::top(), above);
    // Each key may reach only one dialog. Escape cancels the upper one, the wait lets it go, and
    // return then falls to the lower one, which has become the top.
    Script("key escape\nwait 2\nkey return\n");
    Frames(6);
    EXPECT_EQ(pressed, (std::vector<std::string>{"above cancel", "below ok"}));
    EXPECT_EQ(GamePopup_Modal::top(), nullptr);
}

TEST_F(PopupTest, AnInputDialogTakesTypingAndFlashesWhenRefused) {
    auto* dialog = Open<GamePopup_ModalInput>("ModalInput.json");
    dialog->Initialize(Line("popup_ok"), Line("popup_ok"), false);
    // The last argument limits the length to two characters, which is why typing 123 leaves 12.
    dialog->OverrideInput(engine::ui::InputField::ContentType::IntegerNumber, "Enter Your Age Here", 2);
    Frames(1);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(dialog->input()->placeholder.get())->text,
              "Enter Your Age Here");
    Script("type 123\n");
    Frames(2);
    EXPECT_EQ(dialog->input()->text(), "12");
    dialog->Invalid();
    Frames(15);  // a quarter of a second into the half-second flash
    EXPECT_GT(dialog->_textCanvas->alpha, 0.5f);
    EXPECT_TRUE(dialog->invalidShowing());
    // Four seconds, well past the flash, which has to end by itself.
    Frames(60 * 4);
    EXPECT_FALSE(dialog->invalidShowing());
}

TEST_F(PopupTest, TheQuantityDialogCostsAndRefusesWhatIsNotOneToNinetyNine) {
    // Adds the difference, so the purse holds exactly 45 whatever it held before: with 10 coins it
    // adds 35.
    Coins::AddCoins(45 - Coins::numCoins());
    auto* dialog = Open<GamePopup_ModalQuantity>("ModalQuantity.json");
    dialog->Initialize(Line("popup_ok"), Line("popup_ok"), true, 2.5f);
    Frames(1);
    auto* field = dialog->_quantity.get();
    auto* confirm = dialog->_confirmButton.get();
    EXPECT_EQ(dialog->quantity(), 1);
    // Before anything is typed the cost shows the unit price unrounded; once the field is set it
    // shows the rounded total, so one item at 2.5 then reads 2.
    EXPECT_EQ(dialog->_cost->text, "2.5");
    struct Case {
        const char* typed;
        int quantity;
        const char* cost;
        bool confirm;
    };
    // At 2.5 each, 3 cost 7.5, shown as 8. The purse of 45 just covers 18, and a cost equal to the
    // purse is accepted; 19 come to 47.5, shown as 48, and are refused. A quantity of 0 marks an
    // entry that is not valid, so it costs nothing and cannot be confirmed.
    for (const Case& c : {Case{"1", 1, "2", true}, Case{"3", 3, "8", true}, Case{"18", 18, "45", true},
                          Case{"19", 19, "48", false}, Case{"", 1, "2", true}, Case{"0", 0, "0", false},
                          Case{"-1", 0, "0", false}, Case{"99", 99, "248", false}}) {
        field->setText(c.typed);
        EXPECT_EQ(dialog->quantity(), c.quantity) << c.typed;
        EXPECT_EQ(dialog->_cost->text, c.cost) << c.typed;
        EXPECT_EQ(confirm->interactable, c.confirm) << c.typed;
    }
    // The last case asked 248 of a purse of 45, so this is the colour of a cost that cannot be
    // paid.
    EXPECT_EQ(dialog->_cost->color, dialog->_costColors[0]);
}

TEST(QuantityRules, DigitsOnlyFromOneToNinetyNineAndOneTotal) {
    struct Case {
        const char* text;
        int quantity;
    };
    // Zero stands for refusal. Leading zeros are fine, so 07 is 7, but one character that is not a
    // digit refuses the whole text, and a number too long for an int must come out as 0 instead of
    // wrapping into the range.
    for (const Case& c : {Case{"", 1}, Case{"1", 1}, Case{"07", 7}, Case{"99", 99}, Case{"0", 0},
                          Case{"00", 0}, Case{"-1", 0}, Case{"-", 0}, Case{"abc", 0}, Case{"4a", 0},
                          Case{"100", 0}, Case{"999999999999", 0}, Case{" 5", 0}})
        EXPECT_EQ(GamePopup_ModalQuantity::ParseQuantity(c.text), c.quantity) << '"' << c.text << '"';
    // Half to the even neighbour.
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(2.5f, 1), 2);
    // 7.5 goes up to 8 while 0.5 goes down to 0. Rounding halves upwards would pass the first and
    // fail the second, so both are needed.
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(2.5f, 3), 8);
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(0.5f, 1), 0);
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(10.0f, 4), 40);
    // Away from a half the nearest whole number wins, down for 2.4 and up for 2.6.
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(2.4f, 1), 2);
    EXPECT_EQ(GamePopup_ModalQuantity::TotalCost(2.6f, 1), 3);
}

TEST_F(PopupTest, TheQueueOpensOnePopupAtATimeInFreeRoamOnly) {
    auto* tpl = Template("templates/ui/popups/Modal.json");
    // Outside free roam the queue collects but does not open, so both templates are still waiting
    // after three frames.
    GameState::ChangeToGameplayState(Sub::Cinematic);
    Raise(tpl);
    Raise(tpl);
    Raise(nullptr);  // no "Prefab": ignored
    Frames(3);
    EXPECT_EQ(queue->queued(), 2u);
    EXPECT_EQ(queue->currentPopup(), nullptr);

    GameState::ChangeToGameplayState(Sub::FreeRoam);
    Frames(1);
    // The Ref turns false once its popup is destroyed, which a raw pointer could not show. The id
    // is copied out now because it cannot be read from the popup afterwards.
    engine::Ref<GamePopup> first = queue->currentPopup();
    ASSERT_TRUE(first);
    const int64_t firstId = first->instanceId();
    EXPECT_EQ(queue->queued(), 1u);
    // Further frames in which the second template must keep waiting behind the open popup.
    Frames(3);
    EXPECT_EQ(queue->currentPopup(), first.get());
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UINoPause);

    queue->CloseCurrent();
    // This frame gives free roam back; the waiting popup opens only in the next one.
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
    Frames(1);
    GamePopup* second = queue->currentPopup();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first);  // the first is gone; the second may sit at its address
    EXPECT_NE(second->instanceId(), firstId);
    EXPECT_EQ(queue->queued(), 0u);
}

TEST_F(PopupTest, ATemplateWithoutAPopupOpensButDoesNotHoldTheQueue) {
    GameState::ChangeToGameplayState(Sub::FreeRoam);
    Raise(Template("templates/ui/Button.json"));
    Raise(Template("templates/ui/popups/Modal.json"));
    // One template is opened per frame. The button appears but is no popup, so nothing is current
    // and the next frame is free to open the modal.
    Frames(1);
    EXPECT_NE(engine::GameObject::Find("Button"), nullptr);
    EXPECT_EQ(queue->currentPopup(), nullptr);
    Frames(1);
    EXPECT_NE(queue->currentPopup(), nullptr);
}

}  // namespace
