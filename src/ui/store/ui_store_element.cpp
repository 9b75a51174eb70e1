/*
 * Fills a row's widgets from a store entry and passes clicks on its button to the callback given
 * to Initialize. A separate operation swaps the icon for the description. Widgets are checked one
 * by one, so a row template may leave some of them unset.
 */
#include "ui/store/ui_store_element.h"

#include "common/glossa/glossa_auto_assigner.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/text/format.h"
#include "engine/ui/ui_operations.h"

ENGINE_REGISTER_TYPE(UI_StoreElement);
ENGINE_UI_OPERATION(UI_StoreElement, ToggleDescriptionActive);

void UI_StoreElement::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_icon", _icon);
    a("_backer", _backer);
    a("_coinIcon", _coinIcon);
    a("_title", _title);
    a("_description", _description);
    a("_cost", _cost);
    a("_type", _type);
    a("_iconRoot", _iconRoot);
    a("_descRoot", _descRoot);
    a("_infoImage", _infoImage);
    a("_infoIcons", _infoIcons);
    a("_button", _button);
}

// A null entry, or one without an item, clears the icon, title and description. With enabled false
// the row shows kPurchasedText instead of the price, hides the coin icon and gets no click
// listener.
void UI_StoreElement::Initialize(StoreItemData* entry, glm::vec4 color, engine::ui::SpriteRef backer,
                                 Callback callback, bool enabled) {
    _data = entry;
    ItemData* item = entry ? entry->itemData.get() : nullptr;
    if (auto* icon = _icon.get()) icon->sprite = item ? item->inventoryIcon : engine::ui::SpriteRef();
    _title.glossa = item ? item->name : nullptr;
    GlossaAutoAssigner::UpdateText(_title);
    _description.glossa = item ? item->description : nullptr;
    GlossaAutoAssigner::UpdateText(_description);

    if (auto* b = _backer.get()) b->sprite = backer;
    _type.glossa = entry ? entry->type : nullptr;
    GlossaAutoAssigner::UpdateText(_type);
    if (auto* t = _type.textLabel.get()) t->color = color;
    if (auto* info = _infoImage.get()) info->color = color;
    // Recorded as the base colour for the flash in UI_Store::NotEnoughCoins.
    if (auto* b = _button.get())
        if (auto* g = b->targetGraphic.get()) _startColor = g->color;
    _enabled = enabled;

    if (auto* t = _cost.textLabel.get())
        t->text = enabled ? engine::text::Format::Number(entry ? entry->cost : 0.0f) : kPurchasedText;

    auto* b = _button.get();
    if (!b) return;
    // The earlier listener goes first, or a row initialized twice would call back twice per click.
    if (_listener) b->onClick.RemoveListener(_listener);
    _listener = 0;
    if (!enabled) {
        if (auto* g = b->targetGraphic.get()) g->setEnabled(false);
        if (auto* c = _coinIcon.get()) c->gameObject()->SetActive(false);
        return;
    }
    engine::Ref<UI_StoreElement> self(this);
    _listener = b->onClick.AddListener([self, callback] {
        if (auto* row = self.get(); row && callback) callback(row);
    });
}

// The state read before the switch decides the rest. If the description was hidden, it is shown,
// the icon root goes off and the info image takes _infoIcons[1]; the next press reverses this with
// _infoIcons[0]. With fewer than two icons the info image keeps its sprite.
void UI_StoreElement::ToggleDescriptionActive() {
    auto* desc = _descRoot.get();
    if (!desc) return;
    bool wasShown = desc->activeSelf();
    desc->SetActive(!wasShown);
    if (auto* icon = _iconRoot.get()) icon->SetActive(wasShown);
    if (auto* info = _infoImage.get(); info && _infoIcons.size() >= 2)
        info->sprite = _infoIcons[wasShown ? 0 : 1];
}
