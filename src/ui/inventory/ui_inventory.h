#pragma once
// The inventory screen, in the menus and (inside `GamePopup_Inventory`) in play: the power-ups
// with their counts (used in play from a question), the run's family members and presents, the
// skins (equipped in the menus), the story clues (a collected one opens its card and plays its
// tape), and the code redemption dialog, whose reward is paid at once and then shown item by item.
#include <string>
#include <vector>

#include "common/glossa/glossa_data.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/inventory/powerup_data.h"
#include "ui/inventory/inventory_section.h"
#include "ui/inventory/ui_inventory_element.h"
#include "ui/menus/ui_menu.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/game_popup_modal_input.h"

class CustomizationItemData;
class GamePopup_Inventory;
class StoreItemData;
class StoryClueDataObject;

class UI_Inventory : public UI_Menu {
    ENGINE_TYPE(UI_Inventory, UI_Menu)
  public:
    static constexpr const char* kUpdating = "updating";
    static constexpr const char* kNoRewardLog = "Could not find reward id in RewardsDatabase";

    engine::Ref<engine::Template> _inventoryElement;
    engine::Ref<engine::Template> _selectedPrefab;
    InventorySection _powerupSection;
    InventorySection _multitoolSection;
    InventorySection _quarbSection;
    InventorySection _familySection;
    InventorySection _presentsSection;
    InventorySection _storyClueSection;
    engine::Ref<engine::Template> _modalWindow;
    engine::Ref<engine::Template> _modalImageWindow;
    engine::Ref<engine::Template> _modalInputWindow;
    engine::Ref<engine::ui::Text> _coins;
    engine::ui::SpriteRef _redeemSprite;
    std::vector<engine::Ref<ChapterData>> _noSlimeChapters;
    engine::Ref<ChapterData> _presentsChapter;
    engine::Ref<Orvak::Glossa::GlossaData> _useItemMessage;
    engine::Ref<Orvak::Glossa::GlossaData> _redeemCode;
    engine::Ref<Orvak::Glossa::GlossaData> _submitText;
    engine::Ref<Orvak::Glossa::GlossaData> _redeemCodeMessage;
    engine::Ref<Orvak::Glossa::GlossaData> _errorHeader;
    engine::Ref<Orvak::Glossa::GlossaData> _invalidError;
    engine::Ref<Orvak::Glossa::GlossaData> _updateError;
    engine::Ref<Orvak::Glossa::GlossaData> _codeRedeemed;
    engine::Ref<Orvak::Glossa::GlossaData> _codeRedeemedMessage;
    std::string _openMenuSfx;
    std::string _useItemSfx;

    void Open() override;
    void Close() override;
    void SilentClose() override;
    void OpenRedeemMenu();
    void UseCurrentItem();
    void UseItem(PowerupData* data);
    void EquipItem(CustomizationItemData* data);
    // The screen's close button: the popup in play, else the menu host that opened it.
    void CloseButton();

    // The cells of the open screen, in their order.
    std::vector<UI_InventoryElement*> elements() const;
    UI_InventoryElement* ElementFor(const ItemData* item) const;
    UI_InventoryElement* ElementFor(const StoryClueDataObject* clue) const;
    GamePopup_Modal* currentModal() const { return _currentModal.get(); }
    PowerupData* currentSelection() const { return _currentSelection.get(); }
    GamePopup_Inventory* popup() const { return _popup.get(); }
    bool rewardShowing() const { return _rewardRoutine.running(); }

    void Serialize(engine::Archive& a) override;

  private:
    void FillList();
    void DestroyElements();
    UI_InventoryElement* AddElement(InventorySection& section, const std::string& name);
    void SetUpSkin(UI_InventoryElement* element, CustomizationItemData* skin);
    GamePopup_Modal* OpenModal(engine::Template* tpl);
    void AskToUse(PowerupData* data);
    void ShowClue(StoryClueDataObject* clue);
    void SubmitCode();
    void RedeemReplyReceived(bool success, const std::string& message);
    void ShowRedeemError(Orvak::Glossa::GlossaData* message, bool retry);
    engine::Routine RewardSequence(std::vector<engine::Ref<StoreItemData>> offers);

    std::vector<engine::Ref<UI_InventoryElement>> _elements;
    engine::Ref<GamePopup_Inventory> _popup;
    engine::Ref<PowerupData> _currentSelection;
    engine::Ref<GamePopup_Modal> _currentModal;
    engine::Coroutine _rewardRoutine;
};
