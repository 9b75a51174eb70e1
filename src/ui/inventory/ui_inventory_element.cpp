/*
 * Fills one inventory cell for whatever it stands for. Each set-up records the item, the clue or
 * neither, chooses the icon, shows or hides the count and the backer, and decides whether a tap
 * does anything. The set-ups share one button and one backer, so a cell can be filled again: the
 * backer's first sprite is kept for unlocking, and old click listeners are dropped before a new
 * one is added. Selection is separate, held as a marker object under the backer.
 */
#include "ui/inventory/ui_inventory_element.h"

#include "actors/family/family_member_data.h"
#include "common/glossa/glossa_auto_assigner.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "systems/customization/customization_item_data.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerup_data.h"
#include "systems/profile/save_info.h"
#include "ui/ui_templates.h"
#include "world/interactables/story_clue_data_object.h"
#include "world/presents/presents_mode.h"
#include "world/presents/presents_tree.h"

ENGINE_REGISTER_TYPE(UI_InventoryElement);

using Orvak::Glossa::GlossaData;

namespace {
constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kMissingPresent{0.0f, 0.0f, 0.0f, 0.5f};
}  // namespace

void UI_InventoryElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_icon", _icon);
    a("_backer", _backer);
    a("_title", _title);
    a("_quantity", _quantity);
    a("_button", _button);
    a("_animator", _animator);
    a("_lockedBacker", _lockedBacker);
    a("_greyColor", _greyColor);
}

// Each set-up calls this first. Without the flag, a second set-up of a locked cell would record
// the locked sprite, and Unlock could no longer bring the template's one back.
void UI_InventoryElement::RememberBacker() {
    // The template's sprite, before any set-up swaps in the locked one.
    if (_backerRemembered) return;
    _backerRemembered = true;
    if (auto* b = _backer.get()) _backerSprite = b->sprite;
}

void UI_InventoryElement::Unlock() {
    if (auto* b = _backer.get()) b->sprite = _backerSprite;
}

bool UI_InventoryElement::tappable() const {
    auto* b = _button.get();
    return _tappable && b && b->interactable;
}

// Replaces the tap rather than adding to it, so filling a cell twice never runs two actions for
// one click. An empty tap still leaves the button interactable; only `_tappable` tells that
// nothing will happen.
void UI_InventoryElement::SetTap(Action tap) {
    auto* b = _button.get();
    _tappable = static_cast<bool>(tap);
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->interactable = true;
    if (!tap) return;
    // The listener tests this reference when the click arrives, so the action is skipped once the
    // cell no longer resolves.
    engine::Ref<UI_InventoryElement> self(this);
    b->onClick.AddListener([self, tap = std::move(tap)] {
        if (self) tap();
    });
}

void UI_InventoryElement::SetCountShown(bool shown) {
    if (auto* q = _quantity.get()) q->gameObject()->SetActive(shown);
}

void UI_InventoryElement::SetBackerShown(bool shown) {
    if (auto* b = _backer.get()) b->setEnabled(shown);
}

void UI_InventoryElement::SetAnimated(bool animated) {
    if (auto* anim = _animator.get()) anim->setEnabled(animated);
}

// Also stops the animator. Unlock restores the sprite alone, so a set-up that wants movement turns
// it on itself.
void UI_InventoryElement::Lock() {
    if (auto* b = _backer.get()) b->sprite = _lockedBacker;
    SetAnimated(false);
}

void UI_InventoryElement::SetTitle(GlossaData* title) {
    _title.glossa = title;
    GlossaAutoAssigner::UpdateText(_title);
}

void UI_InventoryElement::Initialize(PowerupData* powerup, Action tap) {
    RememberBacker();
    _data = powerup;
    _clue = nullptr;
    // A null power-up counts as 0 and leaves through the locked branch, which is why the code
    // after that branch reads `powerup` without a test.
    const int count = powerup ? Inventory::GetItemCount(powerup->id) : 0;
    SetTitle(powerup ? powerup->name.get() : nullptr);
    if (auto* q = _quantity.get()) {
        q->text = "x" + engine::text::Format::Integer(count);
        q->color = count > 0 ? kWhite : _greyColor;
    }
    SetCountShown(true);
    SetBackerShown(true);
    if (count <= 0) {
        if (auto* icon = _icon.get()) icon->sprite = powerup ? powerup->offIcon : engine::ui::SpriteRef();
        Lock();
        SetTap(nullptr);
        return;
    }
    Unlock();
    if (auto* icon = _icon.get()) icon->sprite = powerup->inventoryIcon;
    // Power-ups are used in play; the menus only show what is held.
    const bool inPlay = GameState::gameState == GameState::State::Gameplay;
    SetTap(inPlay ? std::move(tap) : nullptr);
    // Must follow SetTap, which sets `_tappable`: a held power-up moves only in play and only when
    // it was given an action.
    SetAnimated(inPlay && _tappable);
}

void UI_InventoryElement::Initialize(FamilyMemberData* member, bool collected) {
    RememberBacker();
    _data = nullptr;
    _clue = nullptr;
    // The icon list holds the uncollected picture at 0 and the collected one at 1. A list too
    // short for the index gives an empty sprite.
    const size_t index = collected ? 1 : 0;
    if (auto* icon = _icon.get())
        icon->sprite =
            member && member->icons.size() > index ? member->icons[index] : engine::ui::SpriteRef();
    SetTitle(member ? member->name.get() : nullptr);
    SetCountShown(false);
    SetBackerShown(false);
    SetAnimated(false);
    SetTap(nullptr);
}

void UI_InventoryElement::Initialize(StoryClueDataObject* clue, bool collected, Action tap) {
    RememberBacker();
    _data = nullptr;
    _clue = clue;
    SetCountShown(false);
    SetBackerShown(true);
    if (collected && clue) {
        Unlock();
        if (auto* icon = _icon.get()) icon->sprite = clue->sprite;
        SetTitle(clue->title.get());
        SetTap(std::move(tap));
        return;
    }
    Lock();
    if (auto* icon = _icon.get()) icon->sprite = clue ? clue->offSprite : engine::ui::SpriteRef();
    // The unknown title is plain text, not a glossa entry, so the entry of an earlier set-up is
    // dropped before the label is written.
    _title.glossa = nullptr;
    if (auto* t = _title.textLabel.get()) t->text = kUnknownTitle;
    SetTap(nullptr);
}

void UI_InventoryElement::InitializePresent(int index) {
    RememberBacker();
    _data = nullptr;
    _clue = nullptr;
    ChapterData* chapter = SaveInfo::GetCurrentChapterData();
    auto* icon = _icon.get();
    if (icon) icon->sprite = chapter ? chapter->inventoryIcon : engine::ui::SpriteRef();
    SetCountShown(false);
    SetBackerShown(false);
    SetAnimated(false);
    SetTap(nullptr);
    if (auto* t = _title.textLabel.get()) t->text.clear();
    GlossaAutoAssigner::UpdateText(_title);
    auto* mode = PresentsMode::instance.get();
    auto* tree = mode ? mode->tree() : nullptr;
    // Without a presents tree, or with an index outside its locations, the icon keeps the colour
    // it had.
    if (!icon || !tree || index < 0 || static_cast<size_t>(index) >= tree->_presentLocations.size()) return;
    // The colour follows the number found, not which present was found: with 3 found, indexes 0, 1
    // and 2 are white and index 3 is half-transparent black.
    icon->color = index < tree->GetPresentsFound() ? kWhite : kMissingPresent;
}

void UI_InventoryElement::InitalizeCustomization(CustomizationItemData* skin, bool owned, bool equipped,
                                                 Action tap) {
    RememberBacker();
    _data = skin;
    _clue = nullptr;
    if (auto* icon = _icon.get())
        icon->sprite = !skin ? engine::ui::SpriteRef() : owned ? skin->inventoryIcon : skin->offIcon;
    SetTitle(skin ? skin->name.get() : nullptr);
    SetCountShown(false);
    SetBackerShown(true);
    // Clears the tap before the branches, so the early returns for a skin that is not owned or
    // already equipped leave no action from an earlier set-up.
    SetTap(nullptr);
    if (!owned) {
        Lock();
        return;
    }
    Unlock();
    if (equipped) {
        // Has to come after SetTap, which makes the button interactable again. The equipped skin
        // is the one case that disables it.
        if (auto* b = _button.get()) b->interactable = false;
        return;
    }
    SetTap(std::move(tap));
}

// `_selected` is both the marker and the state, so repeating a call with the same value neither
// adds a second marker nor destroys one twice. A cell without a backer carries the marker itself.
void UI_InventoryElement::SetSelected(bool selected, const engine::Template* marker) {
    if (selected && !_selected) {
        auto* b = _backer.get();
        _selected =
            UI_Templates::Instantiate(marker, b ? b->transform() : transform(), "UI_InventoryElement");
    } else if (!selected && _selected) {
        engine::Object::Destroy(_selected.get());
        _selected = nullptr;
    }
}
