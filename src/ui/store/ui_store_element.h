/*
 * Holds the row's widgets and the entry it shows, and leaves buying to whoever supplies the
 * callback. Initialize must run before data() and startColor() say anything about an entry or its
 * button.
 */
#pragma once
// One row of the coin store: the item's icon, name, description (behind an info button), kind and
// price, and the button that asks to buy it.
#include <functional>
#include <vector>

#include "common/glossa/glossa_assigner_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "systems/inventory/store_item_data.h"

class UI_StoreElement : public engine::Behaviour {
    ENGINE_TYPE(UI_StoreElement, engine::Behaviour)
  public:
    using Callback = std::function<void(UI_StoreElement*)>;
    static constexpr const char* kPurchasedText = "PURCHASED";

    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Image> _backer;
    engine::Ref<engine::ui::Image> _coinIcon;
    GlossaAssignerData _title;
    GlossaAssignerData _description;
    GlossaAssignerData _cost;
    GlossaAssignerData _type;
    engine::Ref<engine::GameObject> _iconRoot;
    engine::Ref<engine::GameObject> _descRoot;
    engine::Ref<engine::ui::Image> _infoImage;
    // Index 0 is shown while the description is hidden, index 1 while it is visible; at least two
    // are needed for the switch.
    std::vector<engine::ui::SpriteRef> _infoIcons;
    engine::Ref<engine::ui::Button> _button;

    StoreItemData* data() const { return _data.get(); }
    engine::ui::Button* button() const { return _button.get(); }
    glm::vec4 startColor() const { return _startColor; }
    bool enabled() const { return _enabled; }

    void Initialize(StoreItemData* entry, glm::vec4 color, engine::ui::SpriteRef backer, Callback callback,
                    bool enabled);
    void ToggleDescriptionActive();

    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<StoreItemData> _data;
    // White until Initialize copies the colour of the button's graphic.
    glm::vec4 _startColor{1.0f};
    bool _enabled = true;
    // Id of the click listener, 0 when there is none; Initialize needs it to remove the old one.
    int _listener = 0;
};
