/*
 * Declares a menu whose public fields come from serialized data, while its private part keeps the
 * current rows and dialog. Two static events connect it to other code without a pointer to the
 * store: one reports finished purchases, the other asks for a purchase. Rows hand their taps back
 * to the store, which alone opens dialogs and charges coins.
 */
#pragma once
// The coin store: rows for the chapters, skins and upgrades the player does not own yet and for
// every power-up; a tap asks to buy (with a quantity for power-ups) or says there are too few
// coins. A purchase charges the one rounded total of the quantity dialog.
#include <string>
#include <vector>

#include "common/glossa/glossa_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/math/animation_curve.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "systems/inventory/store_item_data.h"
#include "ui/menus/ui_menu.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/store/ui_store_element.h"

class StoreItemQuantityEvent : public Orvak::Common::Utility::SecureEvent<StoreItemData*, int> {};
class StoreItemEvent : public Orvak::Common::Utility::SecureEvent<StoreItemData*> {};

class UI_Store : public UI_Menu {
    ENGINE_TYPE(UI_Store, UI_Menu)
  public:
    static constexpr float kRebuildDelay = 0.25f;
    // Counted from the rebuild, not from the purchase: 0.25 + 0.75 closes the dialog after 1 s.
    static constexpr float kCloseDelay = 0.75f;

    engine::Ref<engine::ui::RectTransform> _elementList;
    engine::Ref<engine::Template> _storeElement;
    engine::Ref<engine::ui::Text> _coinValue;
    // The balance label's resting colour, used as the base of its flash.
    glm::vec4 _coinColor{1.0f, 0.85f, 0.3f, 1.0f};
    glm::vec4 _upgradeColor{0.45f, 0.8f, 1.0f, 1.0f};
    // Tints the mode rows as well as the power-ups; skins and upgrades take _upgradeColor.
    glm::vec4 _powerupColor{0.6f, 1.0f, 0.5f, 1.0f};
    // Handed to the rows in turn; when empty, rows get a blank sprite.
    std::vector<engine::ui::SpriteRef> _backers;
    std::vector<glm::vec4> _costColors;
    // Used for the message about too few coins.
    engine::Ref<engine::Template> _modalWindow;
    engine::Ref<engine::Template> _modalImageWindow;
    // Its popup must be a GamePopup_ModalQuantity, because PurchaseButtonPressed casts to that
    // type.
    engine::Ref<engine::Template> _modalWindowQuantity;
    engine::AnimationCurve _flashCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<Orvak::Glossa::GlossaData> _purchaseInquiry;
    engine::Ref<Orvak::Glossa::GlossaData> _noCoins;
    engine::Ref<Orvak::Glossa::GlossaData> _storeMessage;
    engine::Ref<Orvak::Glossa::GlossaData> _purchased;
    engine::Ref<Orvak::Glossa::GlossaData> _empty;
    std::string _purchasedSfx;
    std::string _coinNotEngouhSound;
    std::string _lockedSfx;

    // Raised with the entry and the quantity bought, after the coins are charged and the item is
    // granted.
    static StoreItemQuantityEvent& itemPurchasedEvent() { return _itemPurchasedEvent; }
    // Invoking this opens the entry's dialog if the store is open and lists it; the player still
    // has to confirm.
    static StoreItemEvent& remotePurchaseEvent() { return _remotePurchaseEvent; }
    static void Reset();

    const std::vector<engine::Ref<engine::GameObject>>& elements() const { return _elements; }
    GamePopup_Modal* currentModal() const { return _currentModal.get(); }

    void Open() override;
    void Close() override;
    void PurchaseButtonPressed(UI_StoreElement* element);
    void NotEnoughCoins(UI_StoreElement* element);

    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void BuildElements();
    void DestroyElements();
    void AddRow(StoreItemData* entry, glm::vec4 color);
    void Buy(engine::Ref<StoreItemData> entry);
    GamePopup_Modal* OpenModal(engine::Template* tpl);
    void CoinsUpdated(int coins);
    void RemotePurchaseReceived(StoreItemData* item);
    void FlashWallet(glm::vec4 color);
    static engine::Routine PurchaseSequence(engine::Ref<UI_Store> store, engine::Ref<GamePopup_Modal> modal,
                                            engine::ui::SpriteRef icon);

    // Row objects in build order. Each rebuild destroys and replaces them, so don't keep a row
    // pointer across BuildElements.
    std::vector<engine::Ref<engine::GameObject>> _elements;
    engine::Ref<UI_StoreElement> _currentElement;
    // The dialog opened last; Buy takes the quantity from it.
    engine::Ref<GamePopup_Modal> _currentModal;
    engine::Coroutine _flashRoutine;
    // Set once the remote listener is in place, so reopening the store adds no second one.
    bool _listening = false;
    static inline StoreItemQuantityEvent _itemPurchasedEvent;
    static inline StoreItemEvent _remotePurchaseEvent;
};
