/*
 * Lists what can be bought, leads a tapped row through a dialog to the purchase and refreshes the
 * list afterwards. A tap or a remote request reaches PurchaseButtonPressed, which picks the dialog
 * and ties its confirm button to Buy. Buy charges, grants the item and starts PurchaseSequence,
 * which turns the same dialog into the purchased message and later closes it. _currentModal links
 * these steps, since Buy reads the quantity from it. Callbacks and the routine hold Refs and check
 * them, because the store or the dialog can be gone by the time they run.
 */
#include "ui/store/ui_store.h"

#include <cmath>

#include "common/glossa/glossa_auto_assigner.h"
#include "common/ui_animations/ui_animations.h"
#include "common/utility/coroutine_runner.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"
#include "systems/audio/fmod_event_manager.h"
#include "systems/customization/customization_database.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerup_data.h"
#include "systems/inventory/store_item_database.h"
#include "systems/profile/coins.h"
#include "ui/popups/game_popup_modal_quantity.h"
#include "ui/ui_templates.h"

ENGINE_REGISTER_TYPE(UI_Store);
ENGINE_UI_OPERATION(UI_Store, PurchaseButtonPressed);
ENGINE_UI_OPERATION(UI_Store, NotEnoughCoins);

using Orvak::Common::Utility::CoroutineRunner;
using Orvak::Common::Utility::UIAnimations;

namespace {
// Both events are static and outlive any one store, so this hook drops their listeners.
const engine::StaticResetRegistrar g_reset("UI_Store", &UI_Store::Reset);
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

// False for an entry without item data, so such an entry still gets a row.
bool Owned(const StoreItemData* entry) {
    return entry && entry->itemData && Inventory::HasItem(entry->itemData->id);
}
// Drops the fraction: a cost of 99.9 gives 99. This serves only the first check on a tap; Buy
// checks the balance again, against the dialog's total.
int WholeCost(const StoreItemData* entry) {
    return static_cast<int>(std::trunc(entry->cost));
}
}  // namespace

void UI_Store::Reset() {
    _itemPurchasedEvent.RemoveAllListeners();
    _remotePurchaseEvent.RemoveAllListeners();
}

void UI_Store::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_elementList", _elementList);
    a("_storeElement", _storeElement);
    a("_coinValue", _coinValue);
    a("_coinColor", _coinColor);
    a("_upgradeColor", _upgradeColor);
    a("_powerupColor", _powerupColor);
    a("_backers", _backers);
    a("_costColors", _costColors);
    a("_modalWindow", _modalWindow);
    a("_modalImageWindow", _modalImageWindow);
    a("_modalWindowQuantity", _modalWindowQuantity);
    a("_flashCurve", _flashCurve);
    a("_purchaseInquiry", _purchaseInquiry);
    a("_noCoins", _noCoins);
    a("_storeMessage", _storeMessage);
    a("_purchased", _purchased);
    a("_empty", _empty);
    a("_purchasedSfx", _purchasedSfx);
    a("_coinNotEngouhSound", _coinNotEngouhSound);
    a("_lockedSfx", _lockedSfx);
}

// Coin changes are followed only while the store is open, so the current balance is pushed by hand
// to fill the label before the first change. The remote listener is added once and outlasts Close;
// RemotePurchaseReceived ignores requests while the store is closed.
void UI_Store::Open() {
    BuildElements();
    Coins::coinsUpdatedEvent().AddListener(this, &UI_Store::CoinsUpdated);
    CoinsUpdated(Coins::numCoins());
    if (!_listening) {
        _listening = true;
        _remotePurchaseEvent.AddListener(this, &UI_Store::RemotePurchaseReceived);
    }
    UI_Menu::Open();
}

void UI_Store::Close() {
    Coins::coinsUpdatedEvent().RemoveListener(this, &UI_Store::CoinsUpdated);
    DestroyElements();
    UI_Menu::Close();
}

void UI_Store::OnDestroy() {
    _remotePurchaseEvent.RemoveListener(this, &UI_Store::RemotePurchaseReceived);
    Coins::coinsUpdatedEvent().RemoveListener(this, &UI_Store::CoinsUpdated);
}

void UI_Store::CoinsUpdated(int coins) {
    if (auto* t = _coinValue.get()) t->text = engine::text::Format::Integer(coins);
}

void UI_Store::RemotePurchaseReceived(StoreItemData* item) {
    if (!item || !isOpen()) return;
    // A copy, so the loop stays valid if handling a row changes _elements.
    auto rows = _elements;
    for (auto& r : rows)
        if (auto* go = r.get())
            if (auto* row = go->GetComponent<UI_StoreElement>(); row && row->data() == item)
                PurchaseButtonPressed(row);
}

// Old rows go first, so a rebuild doesn't double them. The order is modes, multitool skins, quarb
// skins, upgrades, power-ups. The first four leave out owned entries; power-ups are listed
// regardless, so they can be bought repeatedly. Either database may be missing, and its lists are
// then skipped.
void UI_Store::BuildElements() {
    DestroyElements();
    if (auto* store = StoreItemDatabase::instance()) {
        for (auto& e : store->Modes)
            if (e && !Owned(e.get())) AddRow(e.get(), _powerupColor);
    }
    auto* skins = CustomizationDatabase::instance();
    auto* store = StoreItemDatabase::instance();
    for (auto* list : {skins ? &skins->multitoolSkins : nullptr, skins ? &skins->quarbSkins : nullptr,
                       store ? &store->upgrades : nullptr}) {
        if (!list) continue;
        for (auto& e : *list)
            if (e && !Owned(e.get())) AddRow(e.get(), _upgradeColor);
    }
    if (store)
        for (auto& e : store->powerups)
            if (e) AddRow(e.get(), _powerupColor);
}

void UI_Store::AddRow(StoreItemData* entry, glm::vec4 color) {
    engine::Transform* parent = _elementList ? _elementList->transform() : transform();
    engine::GameObject* made = UI_Templates::Instantiate(_storeElement.get(), parent, "UI_Store (row)");
    if (!made) return;
    _elements.emplace_back(made);
    engine::ui::SpriteRef backer;
    // The new row is already in the list, so the count starts at 1: with three backers the rows
    // take 1, 2, 0, 1 and so on. The empty check also keeps the modulo from dividing by zero.
    if (!_backers.empty()) backer = _backers[_elements.size() % _backers.size()];
    auto* row = made->GetComponent<UI_StoreElement>();
    if (!row) return;
    engine::Ref<UI_Store> self(this);
    row->Initialize(
        entry, color, backer,
        [self](UI_StoreElement* r) {
            if (auto* s = self.get()) s->PurchaseButtonPressed(r);
        },
        true);
}

void UI_Store::DestroyElements() {
    for (auto& r : _elements)
        if (auto* go = r.get()) engine::Object::Destroy(go);
    _elements.clear();
}

// Dialogs are placed beside the store, under its parent; a store without a parent holds them
// itself.
GamePopup_Modal* UI_Store::OpenModal(engine::Template* tpl) {
    engine::Transform* parent = transform()->parent() ? transform()->parent() : transform();
    return UI_Templates::InstantiateWith<GamePopup_Modal>(tpl, parent, "UI_Store (dialog)");
}

void UI_Store::PurchaseButtonPressed(UI_StoreElement* element) {
    StoreItemData* entry = element ? element->data() : nullptr;
    if (!entry) return;
    ItemData* item = entry->itemData.get();
    engine::ui::SpriteRef icon = item ? item->inventoryIcon : engine::ui::SpriteRef();
    auto* name = item ? item->name.get() : nullptr;
    if (Coins::HasCoins(WholeCost(entry))) {
        _currentElement = element;
        GamePopup_Modal* modal = nullptr;
        // Power-ups get the dialog with a quantity. Everything else, an entry without item data
        // included, gets the image dialog.
        if (dynamic_cast<PowerupData*>(item)) {
            auto* q = dynamic_cast<GamePopup_ModalQuantity*>(OpenModal(_modalWindowQuantity.get()));
            if (q) q->Initialize(name, _purchaseInquiry.get(), true, entry->cost, icon);
            modal = q;
        } else {
            modal = OpenModal(_modalImageWindow.get());
            if (modal) modal->Initialize(name, _purchaseInquiry.get(), true, icon);
        }
        if (!modal) return;
        _currentModal = modal;
        modal->AppendToDescription(engine::text::Format::Number(entry->cost) + "?");
        engine::Ref<UI_Store> self(this);
        engine::Ref<StoreItemData> ref(entry);
        engine::Ref<GamePopup_Modal> m(modal);
        // Confirm doesn't close the dialog, because PurchaseSequence reuses it for the purchased
        // message and closes it later. Cancel closes it directly.
        modal->AddButtonEvents(
            [self, ref] {
                if (auto* s = self.get()) s->Buy(ref);
            },
            [m] {
                if (auto* d = m.get()) d->Close();
            },
            false);
        return;
    }
    GamePopup_Modal* modal = OpenModal(_modalWindow.get());
    if (!modal) return;
    _currentModal = modal;
    modal->Initialize(_noCoins.get(), _storeMessage.get(), true);
    modal->AddButtonEvents({}, {}, true);
}

// The quantity is read before PurchaseSequence initializes the dialog anew, and a dialog without
// one counts as 1. The balance is checked against the full total before coins are removed, since
// the tap only compared it with the price of a single item.
void UI_Store::Buy(engine::Ref<StoreItemData> entry) {
    if (!entry) return;
    int quantity = 1;
    if (auto* q = dynamic_cast<GamePopup_ModalQuantity*>(_currentModal.get())) quantity = q->quantity();
    if (quantity <= 0) return;
    int total = GamePopup_ModalQuantity::TotalCost(entry->cost, quantity);
    if (!Coins::HasCoins(total)) return;
    Coins::RemoveCoins(total);
    ItemData* item = entry->itemData.get();
    if (item) item->Purchased(quantity);
    // On the routine runner: the dialog still closes when the store goes first.
    CoroutineRunner::RunCoroutine(
        PurchaseSequence(this, _currentModal, item ? item->inventoryIcon : engine::ui::SpriteRef()));
    _itemPurchasedEvent.Invoke(entry.get(), quantity);
    FMODEventManager::PlayOneShot(_purchasedSfx);
}

// Static, with Refs passed by value, so the routine can outlive both store and dialog. The rows
// are rebuilt 0.25 s after the purchase and the dialog closes 0.75 s later, 1 s in all. A store
// closed in the meantime gets neither rebuild nor flash.
engine::Routine UI_Store::PurchaseSequence(engine::Ref<UI_Store> store, engine::Ref<GamePopup_Modal> modal,
                                           engine::ui::SpriteRef icon) {
    if (auto* m = modal.get()) {
        m->Initialize(store ? store->_purchased.get() : nullptr, store ? store->_empty.get() : nullptr, true,
                      icon);
        m->AddButtonEvents({}, {}, true);
        // From here the timer closes the dialog, so its buttons are switched off.
        m->SetButtonsActive(false);
    }
    co_await engine::WaitForSeconds{kRebuildDelay};
    // Rows go only into an open store.
    if (auto* s = store.get(); s && s->isOpen()) s->BuildElements();
    co_await engine::WaitForSeconds{kCloseDelay};
    if (auto* m = modal.get()) m->Close();
    if (auto* s = store.get(); s && s->isOpen()) s->FlashWallet(kRed);
}

// A running flash is stopped first, or two routines would write the label's colour at once. The
// lerp gets the fixed _coinColor, not the current colour, so an interrupted flash leaves no tint
// behind as the new base.
void UI_Store::FlashWallet(glm::vec4 color) {
    auto* text = _coinValue.get();
    if (!text || !gameObject()->activeInHierarchy()) return;
    if (_flashRoutine) StopCoroutine(_flashRoutine);
    _flashRoutine = StartCoroutine(UIAnimations::LerpColor(text, _flashCurve, _coinColor, color, 2.0f));
}

// The button's flash is based on the colour its row recorded in Initialize.
void UI_Store::NotEnoughCoins(UI_StoreElement* element) {
    if (element && element->button())
        if (auto* img = dynamic_cast<engine::ui::Image*>(element->button()->targetGraphic.get()))
            StartCoroutine(UIAnimations::LerpColor(img, _flashCurve, element->startColor(), kRed, 2.0f));
    FlashWallet(kRed);
    FMODEventManager::PlayOneShot(_coinNotEngouhSound);
}
