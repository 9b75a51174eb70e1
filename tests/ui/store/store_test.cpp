// The coin store, the timed reward and the code redemption form, in the menu host.
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/date_time.h"
#include "engine/storage/player_prefs.h"
#include "engine/text/format.h"
#include "engine/text/utf8.h"
#include "systems/customization/customization_database.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/store_item_database.h"
#include "systems/profile/coins.h"
#include "systems/web/server_time.h"
#include "ui/menus/menu_fixture.h"
#include "ui/menus/menu_global.h"
#include "ui/popups/game_popup_modal_quantity.h"
#include "ui/store/ui_store.h"
#include "ui/store/ui_timed_reward_ad.h"
#include "ui/store/ui_toy_code.h"

namespace {

// MenuTest's set-up has to run first, because LoadHost and Find work on the interface it brings
// up. The two pointers are borrowed and stay null until SetUp has run.
class StoreTest : public quarb_test::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        host = LoadHost();
        store = Find<UI_Store>("Store");
    }
    // The balance is reached by passing the difference, so a lower target passes a negative
    // amount: with 45 coins held, SetCoins(5) adds -40.
    void SetCoins(int n) { Coins::AddCoins(n - Coins::numCoins()); }
    void OpenStore() {
        host->OpenMenu(store);
        Frames(1);
    }
    // Rows are matched by the address of their database entry, so two entries with equal contents
    // are never confused. The result is null when nothing lists the entry. Rows are built again
    // after a purchase, so look the row up afresh instead of keeping the pointer.
    UI_StoreElement* Row(StoreItemData* entry) {
        for (auto& r : store->elements())
            if (auto* row = r->GetComponent<UI_StoreElement>(); row && row->data() == entry) return row;
        return nullptr;
    }
    // Rows already marked for destruction can still sit in the list, so they are left out here.
    // The order is kept because the comparison with the expected list depends on it.
    std::vector<StoreItemData*> Listed() {
        std::vector<StoreItemData*> out;
        for (auto& r : store->elements())
            if (!r->destroyRequested()) out.push_back(r->GetComponent<UI_StoreElement>()->data());
        return out;
    }
    // A power-up of cost 10, in a store opened with `coins`.
    StoreItemData* OpenWithPowerupAt10(int coins) {
        // The price is written into the shared database entry before the store opens, so the rows
        // are built with 10 and not with the price from the data.
        StoreItemData* powerup = Powerup(0);
        powerup->cost = 10;
        SetCoins(coins);
        OpenStore();
        return powerup;
    }
    StoreItemData* Powerup(int i) {
        return StoreItemDatabase::instance()->powerups[static_cast<size_t>(i)].get();
    }
    MenuGlobal* host = nullptr;
    UI_Store* store = nullptr;
};

// One skin and three of a power-up are owned before the store opens. The skin must be missing from
// the list while the power-up stays, since a power-up can be bought again.
TEST_F(StoreTest, RowsListWhatIsNotOwnedAndEveryPowerupWithBackersInTurn) {
    auto* skins = CustomizationDatabase::instance();
    auto* db = StoreItemDatabase::instance();
    Inventory::AddItem(skins->multitoolSkins[0]->itemData->id, 1);
    Inventory::AddItem(db->powerups[0]->itemData->id, 3);
    OpenStore();
    std::vector<StoreItemData*> expected;
    // Modes come first and are expected whether owned or not; only the three lists after them are
    // filtered by the inventory.
    for (auto& e : db->Modes)
        expected.push_back(e.get());
    for (auto* list : {&skins->multitoolSkins, &skins->quarbSkins, &db->upgrades})
        for (auto& e : *list)
            if (!Inventory::HasItem(e->itemData->id)) expected.push_back(e.get());
    for (auto& e : db->powerups)
        expected.push_back(e.get());
    EXPECT_EQ(Listed(), expected);
    ASSERT_EQ(store->_backers.size(), 2u);
    // The backer index starts at one, not zero: rows 0, 1 and 2 take backers 1, 0 and 1.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(store->elements()[i]->GetComponent<UI_StoreElement>()->_backer->sprite,
                  store->_backers[(i + 1) % 2]);
    EXPECT_EQ(Row(db->powerups[0].get())->_cost.textLabel->text,
              engine::text::Format::Number(db->powerups[0]->cost));
    EXPECT_EQ(store->_coinValue->text, "0");
    // Closing the menu must also drop its rows, and a frame is run before the list is checked.
    host->CloseMenu();
    Frames(1);
    EXPECT_TRUE(store->elements().empty());
}

// With 45 coins and a price of 10 the largest quantity is 4. The test walks through refused
// entries first and then buys 4, all in the same dialog.
TEST_F(StoreTest, AQuantityDialogBuysWhatThePlayerCanPayAndChargesTheOneTotal) {
    StoreItemData* cupcakes = OpenWithPowerupAt10(45);
    int bought = 0, boughtQuantity = 0;
    // Calls and quantity are recorded apart, so a purchase announced as four single items would
    // show up as bought being 4 instead of 1.
    UI_Store::itemPurchasedEvent().AddListener(
        UI_Store::itemPurchasedEvent().Bind(store, &bought, [&](StoreItemData*, int q) {
            ++bought;
            boughtQuantity = q;
        }));
    store->PurchaseButtonPressed(Row(cupcakes));
    // The cast gives null if another kind of popup opened, and the assertion then stops the test
    // before the dialog's fields are read.
    auto* dialog = dynamic_cast<GamePopup_ModalQuantity*>(store->currentModal());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_description.textLabel->text.substr(dialog->_description.textLabel->text.size() - 3),
              "10?");
    // Letters never reach the field ("abc" leaves it empty, which is 1); the rest is refused.
    for (const char* refused : {"5", "-1", "0", "-", "999999999999"}) {
        // Five would cost 50 against 45 coins, and the longest entry does not fit in a 32-bit int,
        // so it must be refused rather than wrapped into a small or negative total.
        dialog->_quantity->setText(refused);
        EXPECT_FALSE(dialog->_confirmButton->interactable) << refused;
        dialog->_confirmButton->Press();  // a disabled confirm does nothing
        EXPECT_EQ(Coins::numCoins(), 45) << refused;
    }
    dialog->_quantity->setText("4");
    ASSERT_TRUE(dialog->_confirmButton->interactable);
    dialog->_confirmButton->Press();
    // Four at 10 cost 40, which leaves 5 of the 45 coins.
    EXPECT_EQ(Coins::numCoins(), 5);
    EXPECT_EQ(Inventory::GetItemCount(cupcakes->itemData->id), 4);
    EXPECT_EQ(bought, 1);
    EXPECT_EQ(boughtQuantity, 4);
    // The dialog thanks, then closes by itself; the rows are built again meanwhile.
    Frames(70);
    EXPECT_FALSE(Showing("ModalQuantity"));
    EXPECT_FALSE(store->elements().empty());
}

// The price is 10 and only 5 coins are held, so a plain message takes the place of the quantity
// dialog. Both buttons are tried because confirming must not buy anything either.
TEST_F(StoreTest, TooFewCoinsOpenTheMessageWhoseButtonsOnlyClose) {
    StoreItemData* cupcakes = OpenWithPowerupAt10(5);
    for (const char* button : {"ConfirmButton", "CancelButton"}) {
        // The press is repeated on each pass, since the button tapped in the pass before has
        // closed the message.
        store->PurchaseButtonPressed(Row(cupcakes));
        Frames(1);
        ASSERT_TRUE(Showing("Modal")) << button;
        EXPECT_EQ(store->currentModal()->_title.textLabel->text, "Not enough coins");
        Tap(button);
        Frames(1);
        EXPECT_FALSE(Showing("Modal")) << button;
    }
    EXPECT_EQ(Coins::numCoins(), 5);
}

TEST_F(StoreTest, ABoughtSkinLeavesTheListAndTheSequenceSurvivesAClosedStore) {
    auto* skins = CustomizationDatabase::instance();
    StoreItemData* gold = skins->multitoolSkins[1].get();
    SetCoins(1000);
    OpenStore();
    store->PurchaseButtonPressed(Row(gold));
    Tap("ConfirmButton");
    // 1000 coins fall to 250, so the skin is charged at 750.
    EXPECT_EQ(Coins::numCoins(), 250);
    Frames(20);
    EXPECT_EQ(Row(gold), nullptr);
    // Bought again with the store closed before the sequence ends: nothing is built into it.
    StoreItemData* frost = skins->quarbSkins[1].get();
    store->PurchaseButtonPressed(Row(frost));
    Tap("ConfirmButton");
    // The menu closes straight after the confirmation, while the purchase sequence is still
    // running. The 70 frames that follow let it finish against a closed store, which must stay
    // without rows.
    host->CloseMenu();
    Frames(70);
    EXPECT_TRUE(store->elements().empty());
    EXPECT_FALSE(Showing("ModalImage"));
}

TEST_F(StoreTest, TheTimedRewardCountsDownAndOnlyAServerAnswerMakesItAvailable) {
    auto* reward = Find<UI_TimedRewardAd>("TimedReward");
    Frames(1);
    EXPECT_FALSE(reward->canShowAds());  // no server answer yet
    // The event carries hours: 1.5 is 5400 seconds, or 1:30:00, and the label has dropped to
    // 1:29:59 after the next frame.
    ServerTime::requiredTimeEvent().Invoke(1.5);
    Frames(1);
    EXPECT_EQ(reward->_timerText->text, "1:29:59");
    // Here the handler and Update are called directly, without a frame. Only the hours and minutes
    // are compared, because the seconds depend on the time that has passed.
    reward->RequiredTimeReceived(1.5);
    reward->Update();
    EXPECT_EQ(reward->_timerText->text.substr(0, 4), "1:29");
    // Run out: still unavailable until the server answers.
    reward->RequiredTimeReceived(1.0 / 3600.0);
    Frames(120);
    EXPECT_FALSE(reward->canShowAds());
    EXPECT_FALSE(reward->_icon->activeSelf());
    // The answer brings the server's time and the permission. That time is also the base of the
    // claim stored further down, so the claim does not follow the machine's own clock.
    ServerTime::canShowAdsEvent().Invoke(*engine::ParseIso8601("2026-01-01T00:00:00Z"), true);
    Frames(1);
    EXPECT_TRUE(reward->_icon->activeSelf());
    EXPECT_FALSE(reward->_timerText->gameObject()->activeSelf());
    // The advert's reward: coins, unavailable again, the claim stored as ISO-8601 UTC.
    reward->AdFinished();
    EXPECT_EQ(Coins::numCoins(), 10);
    EXPECT_FALSE(reward->canShowAds());
    std::string stored = engine::PlayerPrefs::GetString(ServerTime::claimKey);
    // One digit of the seconds and an optional fraction are left open, as a little time passes
    // between the server's answer and the claim.
    EXPECT_TRUE(std::regex_match(stored, std::regex(R"(2026-01-01T00:00:0\d(\.\d+)?Z)"))) << stored;
}

// No server answer is raised in this test, so the button can only lead to a message. It has no
// cancel button, and the return key alone must close it.
TEST_F(StoreTest, TheRewardButtonSaysNotReadyWithoutTheClock) {
    Tap("FreeCoinsButton");
    ASSERT_TRUE(Showing("Modal"));
    EXPECT_FALSE(Showing("CancelButton"));
    Script("key return\n");
    Frames(3);
    EXPECT_FALSE(Showing("Modal"));
}

// 5400 seconds are one hour of 3600 and 30 minutes of 60, with the seconds padded to two digits.
TEST(TimedRewardFormat, FiveThousandFourHundredSecondsShowAsOneHalfPastOne) {
    EXPECT_EQ(engine::text::Format::HoursMinutesSeconds(5400), "1:30:00");
}

TEST_F(StoreTest, ACodeIsSentOnceAtATimeAndTheReplyShowsAsPlainText) {
    host->OpenMenu(host->_menus[3].get());
    auto* form = Find<UI_ToyCode>("ToyCodeForm");
    ASSERT_NE(form, nullptr);
    int requests = 0;
    UI_ToyCode::Reply pending;
    std::string sentCode;
    UI_ToyCode::redeemer() = [&](const std::string& code, const std::string&, const std::string& version,
                                 UI_ToyCode::Reply reply) {
        ++requests;
        sentCode = code;
        EXPECT_EQ(version, "1.0.0");
        pending = std::move(reply);
    };
    form->SubmitRequest();  // an empty field sends nothing
    EXPECT_EQ(requests, 0);
    form->_codeInputField->setText("TOY123");
    form->SubmitRequest();
    // The second call comes while the first request is unanswered, so it must be dropped and the
    // count stays at 1.
    form->SubmitRequest();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(sentCode, "TOY123");
    EXPECT_FALSE(form->_submitButton->interactable);
    // The reply mixes markup, a line break and 300 more characters. It must be shown with its tags
    // as literal text, on one line, and cut to the length limit, which is counted in characters
    // rather than bytes.
    pending(true, "<color=red>Reward:</color>\n" + std::string(300, 'x'));
    EXPECT_TRUE(form->_submitButton->interactable);
    EXPECT_FALSE(form->_logText->richText);
    EXPECT_EQ(engine::text::Utf8Length(form->_logText->text), UI_ToyCode::kMaxReplyLength);
    EXPECT_EQ(form->_logText->text.find('\n'), std::string::npos);
    // An empty field sends nothing, so this second request also shows that the reply left the code
    // in the field.
    form->SubmitRequest();
    EXPECT_EQ(requests, 2);
}

}  // namespace
