/*
 * Fills the inventory screen with cells and runs what a tap on them starts. FillList chooses the
 * sections by game state: family and presents in play, skins outside it, power-ups and clues in
 * both. Taps open dialogs through OpenModal, which records the latest one in _currentModal for
 * later steps to find. A redeemed code goes from SubmitCode to RedeemReplyReceived, which pays the
 * reward before RewardSequence shows it page by page and refills the screen. Callbacks hold a
 * checked reference to the screen, since it may be gone when they run.
 */
#include "ui/inventory/ui_inventory.h"

#include <algorithm>

#include "actors/family/family_database.h"
#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_store_family.h"
#include "actors/player/tape_player.h"
#include "actors/powerups/actor_powerups.h"
#include "common/spine/application_config_data.h"
#include "common/spine/game_state.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/customization/customization.h"
#include "systems/customization/customization_database.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerups_database.h"
#include "systems/inventory/rewards_database.h"
#include "systems/inventory/store_item_data.h"
#include "systems/profile/coins.h"
#include "systems/profile/save_info.h"
#include "systems/web/toy_code_request.h"
#include "ui/inventory/game_popup_inventory.h"
#include "ui/menus/menu_global.h"
#include "ui/store/ui_toy_code.h"
#include "ui/ui_templates.h"
#include "world/interactables/story_clue_data_object.h"
#include "world/interactables/story_clue_database.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

ENGINE_REGISTER_TYPE(UI_Inventory);
ENGINE_UI_OPERATION(UI_Inventory, OpenRedeemMenu);
ENGINE_UI_OPERATION(UI_Inventory, UseCurrentItem);
ENGINE_UI_OPERATION(UI_Inventory, CloseButton);

using Orvak::Glossa::GlossaData;

namespace {
bool InPlay() {
    return GameState::gameState == GameState::State::Gameplay;
}

// Null both when there is no player and when the player lacks the behaviour, so callers need a
// single check.
template <class T>
T* PlayerBehaviour() {
    Actor* player = Actor_Player::player.get();
    return player ? player->GetBehaviour<T>() : nullptr;
}

// The skin of a store offer, when it is one.
CustomizationItemData* Skin(const engine::Ref<StoreItemData>& offer) {
    // An offer of some other kind of item fails the cast and gives null, which the callers skip.
    return offer ? dynamic_cast<CustomizationItemData*>(offer->itemData.get()) : nullptr;
}

// Any type other than Quarb is treated as a multitool skin.
CustomizationItemData* Equipped(CustomizationItemData::CustomizationType type) {
    return type == CustomizationItemData::CustomizationType::Quarb ? Customization::currentQuarbSkin()
                                                                   : Customization::currentMultitoolSkin();
}
}  // namespace

void UI_Inventory::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_inventoryElement", _inventoryElement);
    a("_selectedPrefab", _selectedPrefab);
    a("_powerupSection", _powerupSection);
    a("_multitoolSection", _multitoolSection);
    a("_quarbSection", _quarbSection);
    a("_familySection", _familySection);
    a("_presentsSection", _presentsSection);
    a("_storyClueSection", _storyClueSection);
    a("_modalWindow", _modalWindow);
    a("_modalImageWindow", _modalImageWindow);
    a("_modalInputWindow", _modalInputWindow);
    a("_coins", _coins);
    a("_redeemSprite", _redeemSprite);
    a("_noSlimeChapters", _noSlimeChapters);
    a("_presentsChapter", _presentsChapter);
    a("_useItemMessage", _useItemMessage);
    a("_redeemCode", _redeemCode);
    a("_submitText", _submitText);
    a("_redeemCodeMessage", _redeemCodeMessage);
    a("_errorHeader", _errorHeader);
    a("_invalidError", _invalidError);
    a("_updateError", _updateError);
    a("_codeRedeemed", _codeRedeemed);
    a("_codeRedeemedMessage", _codeRedeemedMessage);
    a("_openMenuSfx", _openMenuSfx);
    a("_useItemSfx", _useItemSfx);
}

// The cells are built before the base class opens the menu. The popup is looked up on each opening
// and stays null when the screen is used as an ordinary menu.
void UI_Inventory::Open() {
    FillList();
    if (auto* t = _coins.get()) t->text = engine::text::Format::Integer(Coins::numCoins());
    FMODEventManager::PlayOneShot(_openMenuSfx);
    // The popup wraps the screen's template, so it sits on this object or above it.
    _popup = GetComponentInParent<GamePopup_Inventory>();
    UI_Menu::Open();
}

void UI_Inventory::Close() {
    DestroyElements();
    TapePlayer::CancelTape();
    UI_Menu::Close();
}

// Unlike Close, this leaves a playing tape alone, which lets RewardSequence rebuild the list
// without cutting the sound.
void UI_Inventory::SilentClose() {
    DestroyElements();
    UI_Menu::SilentClose();
}

// There are three ways out: the popup closes the screen itself, the menu host closes it when it is
// the current menu, and otherwise it closes directly. Closing only the screen inside a popup would
// leave the popup open and the HUD paused.
void UI_Inventory::CloseButton() {
    if (auto* popup = _popup.get()) {
        popup->Close();
        return;
    }
    auto* host = MenuGlobal::instance();
    if (host && host->currentMenu() == this)
        host->CloseMenu();
    else
        Close();
}

// A cell already marked for destruction can still be reached through its reference, so it is
// filtered out here and lookups do not return it.
std::vector<UI_InventoryElement*> UI_Inventory::elements() const {
    std::vector<UI_InventoryElement*> out;
    for (auto& e : _elements)
        if (auto* cell = e.get(); cell && !cell->gameObject()->destroyRequested()) out.push_back(cell);
    return out;
}

// A null item finds nothing. Without that check it could match a cell that has no item, such as a
// present.
UI_InventoryElement* UI_Inventory::ElementFor(const ItemData* item) const {
    for (auto* cell : elements())
        if (item && cell->data() == item) return cell;
    return nullptr;
}

UI_InventoryElement* UI_Inventory::ElementFor(const StoryClueDataObject* clue) const {
    for (auto* cell : elements())
        if (clue && cell->clue() == clue) return cell;
    return nullptr;
}

void UI_Inventory::DestroyElements() {
    for (auto& e : _elements)
        if (auto* cell = e.get()) engine::Object::Destroy(cell->gameObject());
    _elements.clear();
}

// Cells go under the section's content, or directly under the screen when the section has none.
// Returns null if the cell could not be created, and nothing is recorded then, so callers must
// check.
UI_InventoryElement* UI_Inventory::AddElement(InventorySection& section, const std::string& name) {
    engine::Transform* parent = section.content ? section.content->transform() : transform();
    auto* cell =
        UI_Templates::InstantiateWith<UI_InventoryElement>(_inventoryElement.get(), parent, "UI_Inventory");
    if (!cell) return nullptr;
    // Named after what it shows, so scripts and tests can tap it.
    cell->gameObject()->setName("InventoryCell_" + name);
    _elements.emplace_back(cell);
    return cell;
}

void UI_Inventory::FillList() {
    // Filling an open screen again must not leave the old cells beside the new ones.
    DestroyElements();
    // The tap callbacks copy this reference instead of a bare pointer and test it before use.
    engine::Ref<UI_Inventory> self(this);
    auto* powerups = PowerupsDatabase::instance();
    auto* running = PlayerBehaviour<Actor_Powerups>();
    if (powerups)
        for (auto& p : powerups->entries) {
            if (!p) continue;
            auto* cell = AddElement(_powerupSection, p->id);
            if (!cell) continue;
            // Only what starts something asks to be used: the map works by being held, and a
            // running power-up cannot start twice.
            const bool usable = p->_powerupPrefab && !(running && running->IsPowerupRunning(p.get()));
            engine::Ref<PowerupData> data(p.get());
            // Left empty for a power-up that cannot be used: its cell is still listed, but no use
            // is asked for.
            UI_InventoryElement::Action tap;
            if (usable)
                tap = [self, data] {
                    if (auto* s = self.get()) s->AskToUse(data.get());
                };
            cell->Initialize(p.get(), std::move(tap));
        }

    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    if (InPlay()) {
        // Without a store behaviour on the player, the family members are listed as not held.
        auto* store = PlayerBehaviour<Actor_StoreFamily>();
        if (auto* family = FamilyDatabase::instance())
            for (auto& m : family->familyMembers)
                if (m)
                    if (auto* cell = AddElement(_familySection, m->id))
                        cell->Initialize(m.get(), store && store->HasFamilyMember(m.get()));
        _multitoolSection.SetActive(false);
        _quarbSection.SetActive(false);
        // The chapter is tested for null first, so an unset entry in the list does not match a
        // missing chapter.
        const bool noSlime =
            std::any_of(_noSlimeChapters.begin(), _noSlimeChapters.end(),
                        [&](const engine::Ref<ChapterData>& c) { return chapter && c.get() == chapter; });
        if (noSlime) _familySection.SetActive(false);
        // The null test matters here too: with no current chapter and no presents chapter set, the
        // two would compare equal and the section would stay.
        if (!chapter || chapter != _presentsChapter.get()) {
            _presentsSection.SetActive(false);
        } else if (auto* mode = PresentsMode::instance.get()) {
            // One cell per present needed, named by index: for 3 presents, Present0 to Present2.
            for (int i = 0; i < mode->presentsNeeded(); ++i)
                if (auto* cell = AddElement(_presentsSection, "Present" + std::to_string(i)))
                    cell->InitializePresent(i);
        }
    } else {
        // Outside play, skins take the place of family and presents. AddElement may return null
        // here, which SetUpSkin accepts.
        if (auto* skins = CustomizationDatabase::instance()) {
            for (auto& offer : skins->multitoolSkins)
                if (auto* skin = Skin(offer)) SetUpSkin(AddElement(_multitoolSection, skin->id), skin);
            for (auto& offer : skins->quarbSkins)
                if (auto* skin = Skin(offer)) SetUpSkin(AddElement(_quarbSection, skin->id), skin);
        }
        _familySection.SetActive(false);
        _presentsSection.SetActive(false);
    }

    if (auto* clues = StoryClueDatabase::instance())
        for (auto& c : clues->clues) {
            if (!c) continue;
            auto* cell = AddElement(_storyClueSection, c->id);
            if (!cell) continue;
            // A clue found twice is still found.
            const bool collected = Inventory::GetItemCount(c->id) >= 1;
            engine::Ref<StoryClueDataObject> clue(c.get());
            cell->Initialize(c.get(), collected, [self, clue] {
                if (auto* s = self.get()) s->ShowClue(clue.get());
            });
        }
}

// Used both to fill a new cell and to refresh an existing one after a change of skin, so it works
// out ownership and the equipped mark anew on each call.
void UI_Inventory::SetUpSkin(UI_InventoryElement* element, CustomizationItemData* skin) {
    if (!element || !skin) return;
    const bool equipped = Equipped(skin->type) == skin;
    engine::Ref<UI_Inventory> self(this);
    engine::Ref<CustomizationItemData> ref(skin);
    element->InitalizeCustomization(skin, Inventory::HasItem(skin->id), equipped, [self, ref] {
        if (auto* s = self.get()) s->EquipItem(ref.get());
    });
    element->SetSelected(equipped, _selectedPrefab.get());
}

void UI_Inventory::EquipItem(CustomizationItemData* data) {
    if (!data) return;
    // Must be looked up before Equip, which changes the current skin; afterwards the cell that has
    // to lose its mark could no longer be found this way.
    UI_InventoryElement* old = ElementFor(Equipped(data->type));
    UI_InventoryElement* chosen = ElementFor(data);
    data->Equip();
    if (old) SetUpSkin(old, dynamic_cast<CustomizationItemData*>(old->data()));
    // Choosing the skin already worn gives the same cell twice, and it is refreshed once.
    if (chosen && chosen != old) SetUpSkin(chosen, data);
}

// The dialog becomes a sibling of the screen when there is a parent, and a child of it otherwise.
// If creation fails, _currentModal keeps its earlier value.
GamePopup_Modal* UI_Inventory::OpenModal(engine::Template* tpl) {
    engine::Transform* parent = transform()->parent() ? transform()->parent() : transform();
    auto* modal = UI_Templates::InstantiateWith<GamePopup_Modal>(tpl, parent, "UI_Inventory (dialog)");
    if (modal) _currentModal = modal;
    return modal;
}

void UI_Inventory::AskToUse(PowerupData* data) {
    if (!data) return;
    // Remembered because UseCurrentItem takes no argument; the confirm button reads the selection
    // back from here.
    _currentSelection = data;
    auto* modal = OpenModal(_modalImageWindow.get());
    if (!modal) return;
    modal->Initialize(data->name.get(), _useItemMessage.get(), true, data->inventoryIcon);
    // Adds the item's name and a question mark to the message set just before.
    modal->AppendToDescription(GlossaData::Text(data->name) + "?");
    engine::Ref<UI_Inventory> self(this);
    modal->AddButtonEvents(
        [self] {
            if (auto* s = self.get()) s->UseCurrentItem();
        },
        nullptr, true);
}

// Also callable as a UI operation, so there may be no selection. The popup is closed even when
// UseItem started nothing.
void UI_Inventory::UseCurrentItem() {
    PowerupData* selection = _currentSelection.get();
    if (!selection) return;
    UseItem(selection);
    if (auto* popup = _popup.get()) popup->Close();
}

void UI_Inventory::UseItem(PowerupData* data) {
    // Ownership is checked again at this point, since the item may have been spent after its cell
    // was built.
    if (!data || !Inventory::HasItem(data->id)) return;
    auto* powerups = PlayerBehaviour<Actor_Powerups>();
    if (!powerups) return;
    // Spent only when something started: a running power-up or one without a template keeps it.
    if (!powerups->CreatePowerup(data)) return;
    Inventory::RemoveItem(data->id, 1);
    FMODEventManager::PlayOneShot(_useItemSfx);
    engine::Log::Info("UI_Inventory: used \"{}\"; {} left", data->id, Inventory::GetItemCount(data->id));
}

void UI_Inventory::ShowClue(StoryClueDataObject* clue) {
    if (!clue) return;
    auto* modal = OpenModal(_modalImageWindow.get());
    if (!modal) return;
    modal->Initialize(clue->title.get(), clue->description.get(), false, clue->sprite);
    modal->AddButtonEvents(nullptr, nullptr, true);
    // Reached only once the dialog exists, so a clue whose dialog could not be created plays no
    // tape.
    if (clue->hasSound) TapePlayer::PlayTape(clue);
}

void UI_Inventory::OpenRedeemMenu() {
    // The cast gives null if the template holds a dialog without an input field, and the redeem
    // flow then stops here.
    auto* modal = dynamic_cast<GamePopup_ModalInput*>(OpenModal(_modalInputWindow.get()));
    if (!modal) return;
    modal->Initialize(_redeemCode.get(), _redeemCodeMessage.get(), true);
    // The dialog's template is the age gate's: a code takes letters, and no more than a code has.
    modal->OverrideInput(engine::ui::InputField::ContentType::Standard, "",
                         static_cast<int>(ToyCodeRequest::kMaxCodeLength));
    modal->OverrideButtonText(GlossaData::Text(_submitText), "");
    engine::Ref<UI_Inventory> self(this);
    engine::Ref<GamePopup_Modal> m(modal);
    // Confirming leaves the dialog for the reply, which is shown in it on an error; cancelling
    // closes it.
    modal->AddButtonEvents(
        [self] {
            if (auto* s = self.get()) s->SubmitCode();
        },
        [m] {
            if (auto* d = m.get()) d->Close();
        },
        false);
}

void UI_Inventory::SubmitCode() {
    auto* modal = dynamic_cast<GamePopup_ModalInput*>(_currentModal.get());
    auto* field = modal ? modal->input() : nullptr;
    // An empty field sends nothing and leaves the buttons active, so the player can go on typing.
    if (!field || field->text().empty()) return;
    // Switched off before the request goes out, so the same code is not submitted twice while the
    // reply is awaited.
    modal->SetButtonsActive(false);
    auto* config = ApplicationConfigData::instance();
    engine::Ref<UI_Inventory> self(this);
    // The reply comes through the callback, possibly after the screen is gone; the reference is
    // tested for that. Without a configuration the version is sent empty.
    UI_ToyCode::redeemer()(field->text(), engine::Application::platform(),
                           config ? config->versionNumber : std::string(),
                           [self](bool success, const std::string& message) {
                               if (auto* s = self.get()) s->RedeemReplyReceived(success, message);
                           });
}

// Reuses the dialog the code was typed into. If the player has already closed it, the error is
// dropped without opening another.
void UI_Inventory::ShowRedeemError(GlossaData* message, bool retry) {
    auto* modal = dynamic_cast<GamePopup_ModalInput*>(_currentModal.get());
    if (!modal || modal->isClosing()) return;
    modal->Initialize(_errorHeader.get(), message, retry);
    if (!retry) {
        // Nothing to try again: one button, which closes.
        modal->AddButtonEvents(nullptr, nullptr, true);
        if (auto* field = modal->input()) field->gameObject()->SetActive(false);
    }
    modal->Invalid();
}

// The message has two meanings: on success it is the key of the reward to pay, on failure it is
// the reason.
void UI_Inventory::RedeemReplyReceived(bool success, const std::string& message) {
    if (!success) {
        // The reply may be the server's page: logged as plain text, cut short.
        engine::Log::Info("UI_Inventory: redemption refused: {}", UI_ToyCode::PlainReply(message));
        // The update text is chosen when the marker occurs anywhere in the message, and any other
        // refusal counts as an invalid code. Both allow another try.
        ShowRedeemError(
            message.find(kUpdating) != std::string::npos ? _updateError.get() : _invalidError.get(), true);
        return;
    }
    auto reward = RewardsDatabase::GetReward(message);
    if (!reward) {
        engine::Log::Warning(kNoRewardLog);
        // The code was accepted but names no known reward, so entering it again is not offered.
        ShowRedeemError(_invalidError.get(), false);
        return;
    }
    // Paid before any page is shown, so closing the dialog early or leaving the screen does not
    // lose the reward.
    RewardsDatabase::PayOut(*reward);
    engine::Log::Info("UI_Inventory: reward \"{}\" paid; {} coins", message, Coins::numCoins());
    // The sequence gets its own list of references, because it runs on long after this method has
    // returned.
    std::vector<engine::Ref<StoreItemData>> offers(reward->begin(), reward->end());
    // A sequence still waiting from an earlier code is stopped, so two do not run over the same
    // dialog and list.
    if (_rewardRoutine) StopCoroutine(_rewardRoutine);
    _rewardRoutine = StartCoroutine(RewardSequence(std::move(offers)));
}

// The offers are taken by value so that they live in the coroutine across its waits; a reference
// to the caller's list would dangle at the first suspension.
engine::Routine UI_Inventory::RewardSequence(std::vector<engine::Ref<StoreItemData>> offers) {
    // The input dialog must be closed first, since OpenModal replaces _currentModal with the new
    // one.
    if (auto* input = _currentModal.get()) input->Close();
    engine::Ref<GamePopup_Modal> modal(OpenModal(_modalImageWindow.get()));
    // Shared, not a plain local: the button callback belongs to the dialog and may outlive this
    // coroutine if it is stopped.
    auto confirmed = std::make_shared<bool>(false);
    // Each page waits for its confirm; a dialog closed some other way ends the sequence.
    auto show = [&](GlossaData* title, GlossaData* description, engine::ui::SpriteRef picture) {
        auto* m = modal.get();
        if (!m || m->isClosing()) return false;
        *confirmed = false;
        // The flag has just been lowered; otherwise the confirm of the page before would answer
        // this one at once.
        m->Initialize(title, description, false, std::move(picture));
        m->AddButtonEvents([confirmed] { *confirmed = true; }, nullptr, false);
        return true;
    };
    // A named wait: each co_await copies it, so no temporary of it spans a suspension.
    const engine::WaitUntil answered{
        [modal, confirmed] { return *confirmed || !modal || modal->isClosing(); }};
    // The same dialog serves all pages. If it could not be opened, this page is skipped and the
    // loop ends at its first item.
    if (show(_codeRedeemed.get(), _codeRedeemedMessage.get(), _redeemSprite)) co_await answered;
    for (auto& offer : offers) {
        ItemData* item = offer ? offer->itemData.get() : nullptr;
        // An offer without an item has no page and is passed over; it does not end the sequence.
        if (!item) continue;
        if (!show(item->name.get(), item->description.get(), item->inventoryIcon)) break;
        co_await answered;
    }
    if (auto* m = modal.get()) m->Close();
    // Refilled with what was paid; closed first so no cell is left twice.
    if (isOpen()) {
        // The player may have closed the screen during the pages, hence the test above: a closed
        // screen must not be opened again.
        SilentClose();
        Open();
    }
}
