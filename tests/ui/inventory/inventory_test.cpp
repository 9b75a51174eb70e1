// The inventory screen in the menus (the menu host's inventory) and in play (the popup the HUD's
// inventory button opens): its cells, equipping, the clue cards, using a power-up, and the code
// redemption dialog with each kind of reply.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/family/family_database.h"
#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_hud.h"
#include "actors/player/actor_store_family.h"
#include "actors/player/tape_player.h"
#include "actors/powerups/actor_powerups.h"
#include "common/glossa/glossa.h"
#include "engine/core/log.h"
#include "systems/customization/customization.h"
#include "systems/customization/customization_database.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerups_database.h"
#include "systems/profile/coins.h"
#include "systems/profile/save_info.h"
#include "systems/web/toy_code_request.h"
#include "ui/inventory/game_popup_inventory.h"
#include "ui/inventory/ui_inventory.h"
#include "ui/menus/menu_fixture.h"
#include "ui/popups/hud_game_popups.h"
#include "ui/store/ui_toy_code.h"
#include "world/interactables/story_clue_database.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

using Orvak::Glossa::GlossaData;
using Sub = GameState::GameplaySubstate;

namespace {

// Searches the loaded database, which keeps ownership of the result. An unknown id gives null, and
// most callers use the result unchecked, so the id must exist.
PowerupData* Powerup(const std::string& id) {
    for (auto& p : PowerupsDatabase::instance()->entries)
        if (p->id == id) return p.get();
    return nullptr;
}

// Null for an unknown id, like Powerup.
StoryClueDataObject* Clue(const std::string& id) {
    for (auto& c : StoryClueDatabase::instance()->clues)
        if (c->id == id) return c.get();
    return nullptr;
}

// What the screens have in common: the inventory under test, its dialogs and a redemption
// service that answers as told.
class InventoryTestBase : public quarb_test::MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Fixes the language before any screen loads, so that literal titles such as "Coin Pack"
        // match.
        Orvak::Glossa::Glossa::SetLanguage(Orvak::Glossa::GlossaLanguage::English);
        FakeService();
    }
    // Requests are recorded and answered at once with `answer` (none: never answered).
    void FakeService() {
        // The code is recorded before the reply, so `sent` shows whether the dialog called the
        // service at all. `answer` is read at the time of the call, so a test may change it
        // between two redemptions.
        UI_ToyCode::redeemer() = [this](const std::string& code, const std::string&, const std::string&,
                                        UI_ToyCode::Reply reply) {
            sent.push_back(code);
            if (answer) reply(answer->first, answer->second);
        };
    }
    // Adds the difference, which is negative when the count must fall: from 2 held to 0 wanted
    // adds -2.
    void SetCount(const std::string& id, int n) { Inventory::AddItem(id, n - Inventory::GetItemCount(id)); }
    UI_InventoryElement* Cell(const std::string& name) {
        // Looks cells up by object name. Null means no such cell is on the screen now, so results
        // must not be kept across a close.
        for (auto* cell : inventory->elements())
            if (cell->gameObject()->name() == "InventoryCell_" + name) return cell;
        return nullptr;
    }
    GamePopup_Modal* Dialog() {
        // A dialog that is closing counts as gone, so a null here means nothing is left for the
        // player to answer.
        auto* m = inventory->currentModal();
        return m && !m->isClosing() ? m : nullptr;
    }
    // Empty without a dialog, so a missing one fails the comparison instead of crashing the test.
    std::string Title() { return Dialog() ? Dialog()->_title.textLabel->text : std::string(); }
    std::string Description() { return Dialog() ? Dialog()->_description.textLabel->text : std::string(); }
    bool Shown(engine::ui::Button* b) { return b && b->gameObject()->activeSelf(); }
    // Types a code into the redemption dialog and submits it.
    void Redeem(const std::string& code) {
        inventory->OpenRedeemMenu();
        auto* input = dynamic_cast<GamePopup_ModalInput*>(Dialog());
        // Fails if the open dialog is not the one with a text field. An assertion in a helper
        // leaves only the helper, so the test itself goes on.
        ASSERT_NE(input, nullptr);
        input->input()->setText(code);
        input->_confirmButton->Press();
        // Gives the dialogs one frame to follow the press before the test looks at them.
        Frames(1);
    }
    void Confirm() {
        ASSERT_NE(Dialog(), nullptr);
        Dialog()->_confirmButton->Press();
        Frames(1);
    }
    // Resolves a text in the current language, so expectations follow the data instead of
    // repeating its wording.
    static std::string Line(const engine::Ref<GlossaData>& g) { return GlossaData::Text(g); }

    // Left null here; each derived fixture sets it from its own way of opening the screen.
    UI_Inventory* inventory = nullptr;
    std::vector<std::string> sent;
    // Holds the success flag and the message: a reward id on success, the server's text otherwise.
    std::optional<std::pair<bool, std::string>> answer;
};

// The screen as the menu host shows it. It is found at setup but has no cells until OpenInventory,
// so tests set item counts before that call.
class MenuInventoryTest : public InventoryTestBase {
  protected:
    void SetUp() override {
        InventoryTestBase::SetUp();
        host = LoadHost();
        inventory = Find<UI_Inventory>("Inventory");
        ASSERT_NE(inventory, nullptr);
    }
    void OpenInventory() {
        host->OpenMenu(inventory);
        Frames(1);
    }
    MenuGlobal* host = nullptr;
};

// The screen as a popup over the Game scene. `inventory` stays null until OpenPopup, because the
// popup brings its own.
class GameInventoryTest : public InventoryTestBase {
  protected:
    void SetUp() override {
        InventoryTestBase::SetUp();
        ASSERT_NE(Load("Game"), nullptr);
        queue = engine::GameObject::Find("PopupCanvas")->GetComponent<HUD_GamePopups>();
        player = Actor_Player::player.get();
        ASSERT_NE(player, nullptr);
        hud = player->GetBehaviour<Actor_Hud>();
        powerups = player->GetBehaviour<Actor_Powerups>();
        // Starts from free roam, so that tests can check that closing the popup leads back to it.
        GameState::ChangeToGameplayState(Sub::FreeRoam);
        Frames(1);
    }
    // The HUD's inventory button, as the player presses it.
    void OpenPopup() {
        hud->OpenInventory();
        Frames(2);
        // Fails if another popup, or none, is at the front of the queue.
        popup = dynamic_cast<GamePopup_Inventory*>(queue->currentPopup());
        ASSERT_NE(popup, nullptr);
        inventory = popup->inventory();
        ASSERT_NE(inventory, nullptr);
        ASSERT_TRUE(inventory->isOpen());
    }
    HUD_GamePopups* queue = nullptr;
    Actor* player = nullptr;
    Actor_Hud* hud = nullptr;
    Actor_Powerups* powerups = nullptr;
    GamePopup_Inventory* popup = nullptr;
};

TEST_F(MenuInventoryTest, PowerupCellsShowTheirCountsButTakeNoTapInTheMenus) {
    SetCount("NewShoes", 2);
    SetCount("Ninja", 0);
    OpenInventory();
    auto* shoes = Cell("NewShoes");
    auto* ninja = Cell("Ninja");
    ASSERT_NE(shoes, nullptr);
    ASSERT_NE(ninja, nullptr);
    EXPECT_EQ(shoes->_quantity->text, "x2");
    EXPECT_EQ(shoes->_icon->sprite, Powerup("NewShoes")->inventoryIcon);
    EXPECT_EQ(shoes->_title.textLabel->text, Line(Powerup("NewShoes")->name));
    EXPECT_FALSE(shoes->tappable()) << "power-ups are used in play only";
    EXPECT_EQ(ninja->_quantity->text, "x0");
    // A count of zero swaps in the off icon and the locked backer, but the cell stays and shows
    // "x0".
    EXPECT_EQ(ninja->_icon->sprite, Powerup("Ninja")->offIcon);
    EXPECT_EQ(ninja->_backer->sprite, ninja->_lockedBacker);
    EXPECT_FALSE(ninja->tappable());
    // The menus show the skins; the run's family and presents are for play.
    EXPECT_TRUE(inventory->_multitoolSection.active);
    EXPECT_TRUE(inventory->_quarbSection.active);
    EXPECT_FALSE(inventory->_familySection.active);
    EXPECT_FALSE(inventory->_presentsSection.active);
    // One cell for each entry of the four visible kinds. The hidden family and presents sections
    // add none, and a count of zero does not remove a cell.
    EXPECT_EQ(inventory->elements().size(), PowerupsDatabase::instance()->entries.size() +
                                                CustomizationDatabase::instance()->multitoolSkins.size() +
                                                CustomizationDatabase::instance()->quarbSkins.size() +
                                                StoryClueDatabase::instance()->clues.size());
    host->CloseMenu();
    Frames(1);
    EXPECT_TRUE(inventory->elements().empty()) << "cells live while the screen is open";
}

TEST_F(MenuInventoryTest, EquippingASkinMovesTheMarkerAndFreesTheOldCell) {
    auto& skins = CustomizationDatabase::instance()->multitoolSkins;
    ASSERT_GE(skins.size(), 2u);
    auto* oldSkin = dynamic_cast<CustomizationItemData*>(skins[0]->itemData.get());
    auto* newSkin = dynamic_cast<CustomizationItemData*>(skins[1]->itemData.get());
    ASSERT_NE(oldSkin, nullptr);
    // Equipped before the screen opens, so the old cell starts out with the marker.
    Customization::SetMultitoolSkin(oldSkin);
    SetCount(oldSkin->id, 1);
    // Both skins must be owned: a skin with a count of zero is locked, and its cell could not be
    // pressed.
    SetCount(newSkin->id, 1);
    OpenInventory();
    auto* oldCell = inventory->ElementFor(oldSkin);
    auto* newCell = inventory->ElementFor(newSkin);
    ASSERT_NE(oldCell, nullptr);
    ASSERT_NE(newCell, nullptr);
    EXPECT_TRUE(oldCell->selected());
    EXPECT_FALSE(oldCell->tappable()) << "the equipped skin cannot be equipped again";
    EXPECT_FALSE(newCell->selected());
    ASSERT_TRUE(newCell->tappable());
    newCell->_button->Press();
    Frames(1);
    EXPECT_EQ(Customization::currentMultitoolSkin(), newSkin);
    // The same two cells are read again without reopening, so equipping has to update both the new
    // cell and the old one in place.
    EXPECT_TRUE(newCell->selected());
    EXPECT_FALSE(newCell->tappable());
    EXPECT_FALSE(oldCell->selected());
    EXPECT_TRUE(oldCell->tappable());
    // A skin not owned stays locked.
    auto* frost = dynamic_cast<CustomizationItemData*>(
        CustomizationDatabase::instance()->quarbSkins[1]->itemData.get());
    SetCount(frost->id, 0);
    // Closing drops the cells and opening builds them from the current counts, so the skin's cell
    // is looked up only afterwards.
    host->CloseMenu();
    OpenInventory();
    auto* locked = inventory->ElementFor(frost);
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(locked->_icon->sprite, frost->offIcon);
    EXPECT_FALSE(locked->tappable());
}

TEST_F(MenuInventoryTest, AClueFoundShowsItsCardAndOneNeverFoundShowsQuestionMarks) {
    struct Row {
        const char* what;
        int count;
        bool collected;
    };
    // Two of the same clue must read as found, so the test is for a count above zero and not for
    // exactly one.
    const Row rows[] = {{"never found", 0, false}, {"found", 1, true}, {"found twice", 2, true}};
    StoryClueDataObject* clue = Clue("clue_diary");
    ASSERT_NE(clue, nullptr);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // Set while the screen is closed; each row opens and closes it once, so its cells are
        // built from that row's count.
        SetCount(clue->id, r.count);
        OpenInventory();
        auto* cell = inventory->ElementFor(clue);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->_icon->sprite, r.collected ? clue->sprite : clue->offSprite);
        // The title stays hidden until the clue is found, and the cell takes no tap, so its card
        // cannot be opened either.
        EXPECT_EQ(cell->_title.textLabel->text, r.collected ? Line(clue->title) : std::string("???"));
        EXPECT_EQ(cell->tappable(), r.collected);
        if (r.collected) {
            cell->_button->Press();
            Frames(1);
            EXPECT_EQ(Title(), Line(clue->title));
            EXPECT_EQ(Description(), Line(clue->description));
            EXPECT_FALSE(Shown(Dialog()->_cancelButton.get())) << "one button";
            Confirm();
            EXPECT_EQ(Dialog(), nullptr);
        }
        host->CloseMenu();
        Frames(1);
    }
}

// One reply and the dialog it must lead to. With no `answer`, the fake is taken out and the real
// service judges the typed text.
struct ReplyCase {
    const char* what;
    std::string typed;
    std::optional<std::pair<bool, std::string>> answer;  // none: the real service
    bool sent;
    int coins;                                     // the wallet after
    // A pointer to member, so the table names a text field and the loop reads it from the
    // inventory under test.
    engine::Ref<GlossaData> UI_Inventory::*shown;  // the dialog's description (title: the error header)
    bool retry;                                    // both buttons
};

TEST_F(MenuInventoryTest, EachRedemptionReplyShowsItsDialog) {
    // A refusal that contains "updating" selects the update text, and other refusals the
    // invalid-code text. The third row is a success whose reward id is not in the database: it
    // shows the same error, but with one button. The last is refused for its space before anything
    // is sent.
    const ReplyCase cases[] = {
        {"updating", "abc", std::pair{false, std::string("please updating the app")}, true, 0,
         &UI_Inventory::_updateError, true},
        {"refused", "abc", std::pair{false, std::string("Not Found")}, true, 0, &UI_Inventory::_invalidError,
         true},
        {"unknown reward id", "abc", std::pair{true, std::string("no-such-reward")}, true, 0,
         &UI_Inventory::_invalidError, false},
        {"bad input", "a b", std::nullopt, false, 0, &UI_Inventory::_invalidError, true},
    };
    OpenInventory();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sent.clear();
        answer = c.answer;
        // Puts the real service back. The fake then no longer fills `sent`, which is why this row
        // expects it empty.
        if (!c.answer) UI_ToyCode::Reset();
        // Started anew for each row, so the log check below sees only the lines of this
        // redemption.
        engine::Log::StartCapture();
        Redeem(c.typed);
        EXPECT_EQ(!sent.empty(), c.sent);
        // No failed redemption pays anything, so the wallet stays at zero through all the rows.
        EXPECT_EQ(Coins::numCoins(), c.coins);
        EXPECT_EQ(Title(), Line(inventory->_errorHeader));
        EXPECT_EQ(Description(), Line(inventory->*(c.shown)));
        ASSERT_NE(Dialog(), nullptr);
        EXPECT_TRUE(Shown(Dialog()->_confirmButton.get())) << "never a dialog without a way out";
        EXPECT_EQ(Shown(Dialog()->_cancelButton.get()), c.retry);
        EXPECT_TRUE(dynamic_cast<GamePopup_ModalInput*>(Dialog())->invalidShowing());
        // Doubles as the check for the unknown reward: in this table that row alone has no retry,
        // and it alone may write this line.
        EXPECT_EQ(engine::Log::CapturedContains(UI_Inventory::kNoRewardLog), !c.retry);
        engine::Log::StopCapture();
        (c.retry ? Dialog()->_cancelButton : Dialog()->_confirmButton)->Press();
        Frames(1);
        EXPECT_EQ(Dialog(), nullptr) << "its button closes it";
        // Restores the recording fake after a row that removed it; for the others it changes
        // nothing.
        FakeService();
    }
}

TEST_F(MenuInventoryTest, ACoinPackOf500PaysAtOnceThenShowsItselfAndRefillsTheScreen) {
    OpenInventory();
    const size_t cells = inventory->elements().size();
    // A copy taken before the redemption, so the comparison below sees any change in the items.
    const auto itemsBefore = Inventory::itemValues();
    // Another test answers with the same id in lower case, and both must find the pack: the lookup
    // ignores case.
    answer = std::pair{true, std::string("COINPACK500")};
    Redeem("coins500");
    // The dialog passes the code on as typed; it does not change the case itself.
    ASSERT_EQ(sent, std::vector<std::string>{"coins500"});
    EXPECT_EQ(Coins::numCoins(), 500) << "paid before anything shows";
    EXPECT_EQ(Inventory::itemValues(), itemsBefore) << "a coin pack adds nothing to the inventory";
    // Two dialogs follow each other: first the thanks, then the reward's item. Each Confirm moves
    // one step on, and the second leaves the refilled screen.
    EXPECT_EQ(Title(), Line(inventory->_codeRedeemed));
    Confirm();
    EXPECT_EQ(Title(), "Coin Pack") << "then each item of the reward";
    EXPECT_TRUE(inventory->rewardShowing());
    Confirm();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(inventory->rewardShowing());
    EXPECT_TRUE(inventory->isOpen());
    EXPECT_EQ(inventory->elements().size(), cells) << "refilled, not doubled";
    EXPECT_EQ(inventory->_coins->text, "500");
}

TEST_F(MenuInventoryTest, TheRedemptionFieldTakesACodeAndSendsNothingEmpty) {
    OpenInventory();
    Redeem("");
    EXPECT_TRUE(sent.empty());
    ASSERT_NE(Dialog(), nullptr);
    // The entry dialog is still up after an empty submit, so the player can go on typing.
    EXPECT_EQ(Title(), Line(inventory->_redeemCode));
    EXPECT_TRUE(Shown(Dialog()->_confirmButton.get()));
    EXPECT_EQ(Dialog()->_confirmText->text, Line(inventory->_submitText));
    // The dialog's template is the age gate's; a code takes letters, as long as a code can be.
    auto* field = dynamic_cast<GamePopup_ModalInput*>(Dialog())->input();
    EXPECT_EQ(field->contentType, engine::ui::InputField::ContentType::Standard);
    // The field takes its limit from the request class, so a code cannot be typed that the service
    // would refuse for its length.
    EXPECT_EQ(field->characterLimit, static_cast<int>(ToyCodeRequest::kMaxCodeLength));
}

TEST_F(GameInventoryTest, AHeldPowerupAsksToBeUsedAndUsingItClosesThePopup) {
    // Held before the popup opens, since an empty power-up's cell takes no tap.
    SetCount("NewShoes", 1);
    OpenPopup();
    EXPECT_EQ(GameState::gameplaySubstate, Sub::UIPause);
    EXPECT_TRUE(inventory->_familySection.active);
    EXPECT_FALSE(inventory->_multitoolSection.active);
    EXPECT_FALSE(inventory->_presentsSection.active) << "not the presents chapter";
    auto* cell = Cell("NewShoes");
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(cell->tappable());
    EXPECT_FALSE(Cell("Ninja")->tappable()) << "none held";
    cell->_button->Press();
    Frames(1);
    // The tap only selects the item and asks; nothing is spent until the question is confirmed.
    EXPECT_EQ(inventory->currentSelection(), Powerup("NewShoes"));
    const std::string name = Line(Powerup("NewShoes")->name);
    EXPECT_EQ(Title(), name);
    // The question is put together from three parts, for example the message, a space, the item's
    // name and a question mark.
    EXPECT_EQ(Description(), Line(inventory->_useItemMessage) + " " + name + "?");
    Confirm();
    EXPECT_TRUE(powerups->IsPowerupRunning("NewShoes"));
    // Using starts the power-up and takes one from the count: 1 becomes 0.
    EXPECT_EQ(Inventory::GetItemCount("NewShoes"), 0);
    EXPECT_EQ(queue->currentPopup(), nullptr) << "using closes the popup";
    // The popup is already gone here, but the return to free roam is checked one frame later.
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam);
}

TEST_F(GameInventoryTest, CancellingTheQuestionKeepsThePowerupAndEscapeClosesThePopup) {
    SetCount("Ninja", 1);
    OpenPopup();
    Cell("Ninja")->_button->Press();
    Frames(1);
    Dialog()->_cancelButton->Press();
    Frames(1);
    // Cancelling closes the question alone: the count is kept and the inventory popup stays open
    // behind it.
    EXPECT_EQ(Inventory::GetItemCount("Ninja"), 1);
    EXPECT_FALSE(powerups->IsPowerupRunning("Ninja"));
    EXPECT_NE(queue->currentPopup(), nullptr);
    // Sent as scripted key input, so it takes the same path as a real key press. A second reaction
    // to the same key would show as a state other than free roam.
    Script("key escape\n");
    Frames(2);
    EXPECT_EQ(queue->currentPopup(), nullptr);
    Frames(1);
    EXPECT_EQ(GameState::gameplaySubstate, Sub::FreeRoam) << "Escape closed the popup and paused nothing";
}

TEST_F(GameInventoryTest, FamilyCellsLightWhomTheRunCollectedAndATapeCardPlaysUntilTheScreenCloses) {
    auto& family = FamilyDatabase::instance()->familyMembers;
    ASSERT_GE(family.size(), 2u);
    // Collected before the popup opens. Member 0 is left out, so both looks of a cell can be
    // compared.
    player->GetBehaviour<Actor_StoreFamily>()->CollectFamilyMember(family[1].get());
    StoryClueDataObject* tape = Clue("clue_tape");
    // The rest of the test relies on a clue that has a sound, so this is checked first.
    ASSERT_TRUE(tape && tape->hasSound);
    SetCount(tape->id, 1);
    OpenPopup();
    auto* first = Cell(family[0]->id);
    auto* second = Cell(family[1]->id);
    ASSERT_TRUE(first && second);
    // Icon 0 is the picture of a member not collected, icon 1 of one who was.
    EXPECT_EQ(first->_icon->sprite, family[0]->icons[0]);
    EXPECT_EQ(second->_icon->sprite, family[1]->icons[1]);
    EXPECT_FALSE(second->tappable());
    inventory->ElementFor(tape)->_button->Press();
    Frames(1);
    EXPECT_TRUE(TapePlayer::tapeSoundActive());
    // Closes the card only; the screen is closed next, and the tape must be silent after that.
    Confirm();
    popup->Close();
    Frames(1);
    EXPECT_FALSE(TapePlayer::tapeSoundActive()) << "closing the screen stops the tape";
}

TEST_F(GameInventoryTest, ThePresentsChapterShowsItsPresentsInsteadOfTheFamily) {
    ChapterData* presents = nullptr;
    for (auto& c : ChapterDatabase::instance()->chapters)
        if (c->id == ChapterData::kPresentsId) presents = c.get();
    ASSERT_NE(presents, nullptr);
    // Set before the popup opens, since the chapter decides which sections the screen shows.
    SaveInfo::SetCurrentChapter(presents);
    auto* tree = engine::GameObject::Create("Tree")->AddComponent<PresentsTree>();
    for (int i = 0; i < 7; ++i)
        tree->_presentLocations.emplace_back(engine::GameObject::Create("Slot")->transform());
    // Asleep, so it places nothing: the screen reads only its count and its tree.
    auto* modeObject = engine::GameObject::Create("PresentsMode");
    // Switched off before the component is added, so the mode is never awake, not even for a
    // moment.
    modeObject->SetActive(false);
    auto* mode = modeObject->AddComponent<PresentsMode>();
    mode->_tree = tree;
    // Registered by hand, so that the screen can find the sleeping mode.
    PresentsMode::instance = mode;
    Frames(1);
    OpenPopup();
    EXPECT_FALSE(inventory->_familySection.active);
    ASSERT_TRUE(inventory->_presentsSection.active);
    for (int i = 0; i < mode->presentsNeeded(); ++i) {
        // Present cells are named by their index from zero: Present0, Present1 and so on.
        auto* cell = Cell("Present" + std::to_string(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->_icon->sprite, presents->inventoryIcon);
        // The picture is the same for each present; the half-transparent black tint is what marks
        // it as missing.
        EXPECT_EQ(cell->_icon->color, glm::vec4(0, 0, 0, 0.5f)) << "none under the tree yet";
    }
}

// The faults of the screen as first described, one row each.
TEST_F(GameInventoryTest, TheScreensFaultsStayMended) {
    struct Row {
        const char* fault;
        std::function<void()> check;
    };
    // The checks run in this order on one open popup and share its state. The last row needs the
    // Map count, the SlimeShades count and the running SlimeShades left by the row before it, so
    // it cannot be moved or run alone.
    const Row rows[] = {
        {"a reward id the database lacks leaves a closing button",
         [&] {
             answer = std::pair{true, std::string("no-such-reward")};
             Redeem("X1");
             ASSERT_NE(Dialog(), nullptr);
             EXPECT_EQ(Title(), Line(inventory->_errorHeader));
             EXPECT_TRUE(Shown(Dialog()->_confirmButton.get()));
             Confirm();
             EXPECT_EQ(Dialog(), nullptr);
         }},
        {"opening again after a reward does not double the cells",
         [&] {
             const size_t cells = inventory->elements().size();
             answer = std::pair{true, std::string("coinpack500")};
             Redeem("X2");
             // The first Confirm answers the thanks, the second the reward item; only then is the
             // screen back for counting cells.
             Confirm();
             Confirm();
             EXPECT_EQ(inventory->elements().size(), cells);
             // Opens a screen that is already open: the old cells must be replaced, not added to.
             inventory->Open();
             EXPECT_EQ(inventory->elements().size(), cells);
         }},
        {"a clue added twice counts as found",
         [&] {
             SetCount("clue_letter", 2);
             // The screen was open when the count changed, so it is closed and opened to build its
             // cells anew.
             inventory->SilentClose();
             inventory->Open();
             EXPECT_EQ(inventory->ElementFor(Clue("clue_letter"))->_title.textLabel->text,
                       Line(Clue("clue_letter")->title));
         }},
        {"using what starts nothing spends nothing",
         [&] {
             SetCount("Map", 1);
             SetCount("SlimeShades", 2);
             // Started directly, not through UseItem, so the two held are not touched and the
             // count below can be compared with 2.
             ASSERT_TRUE(powerups->CreatePowerup(Powerup("SlimeShades")));
             // Calls UseItem without a cell, because the rule must hold even where no tap could
             // reach it.
             inventory->UseItem(Powerup("Map"));
             inventory->UseItem(Powerup("SlimeShades"));
             EXPECT_EQ(Inventory::GetItemCount("Map"), 1) << "the map runs nothing";
             EXPECT_EQ(Inventory::GetItemCount("SlimeShades"), 2) << "already running";
         }},
        {"the map and a running power-up ask no question",
         [&] {
             inventory->SilentClose();
             inventory->Open();
             // One map is held from the row before, so it is not an empty count that blocks the
             // tap.
             EXPECT_FALSE(Cell("Map")->tappable());
             EXPECT_FALSE(Cell("SlimeShades")->tappable());
             EXPECT_EQ(Cell("SlimeShades")->_quantity->text, "x2") << "still shown with its count";
         }},
    };
    // Must come before the loop: the checks read `inventory` when they run, and it is null until
    // the popup is open.
    OpenPopup();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.fault);
        r.check();
    }
    // Without a player nothing is used or spent.
    SetCount("Ninja", 1);
    // Cleared last, since the rows above need the player. UseItem must then give up before it
    // takes anything from the count.
    Actor_Player::player = nullptr;
    inventory->UseItem(Powerup("Ninja"));
    EXPECT_EQ(Inventory::GetItemCount("Ninja"), 1);
}

}  // namespace
