#pragma once
// One cell of the inventory screen: a power-up with its count, a family member, a story clue, a
// present of the presents chapter or a skin, with its icon, name, backer and the tap it offers.
#include <functional>

#include "common/glossa/glossa_assigner_data.h"
#include "engine/animation/animator.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "systems/inventory/item_data.h"
#include "world/interactables/story_clue_data_object.h"

class CustomizationItemData;
class FamilyMemberData;
class PowerupData;

class UI_InventoryElement : public engine::Behaviour {
    ENGINE_TYPE(UI_InventoryElement, engine::Behaviour)
  public:
    using Action = std::function<void()>;
    static constexpr const char* kUnknownTitle = "???";

    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Image> _backer;
    GlossaAssignerData _title;
    engine::Ref<engine::ui::Text> _quantity;
    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::Animator> _animator;
    engine::ui::SpriteRef _lockedBacker;
    glm::vec4 _greyColor{0.55f, 0.55f, 0.55f, 1.0f};

    // A power-up: its count; a tap runs `tap` during play only, and only when one is given.
    void Initialize(PowerupData* powerup, Action tap);
    void Initialize(FamilyMemberData* member, bool collected);
    void Initialize(StoryClueDataObject* clue, bool collected, Action tap);
    // The present of this index in the current chapter, white once the tree holds it.
    void InitializePresent(int index);
    void InitalizeCustomization(CustomizationItemData* skin, bool owned, bool equipped, Action tap);
    // Puts the marker under the backer, or takes it away.
    void SetSelected(bool selected, const engine::Template* marker);

    ItemData* data() const { return _data.get(); }
    StoryClueDataObject* clue() const { return _clue.get(); }
    bool selected() const { return static_cast<bool>(_selected); }
    // A tap does something.
    bool tappable() const;

    void Serialize(engine::Archive& a) override;

  private:
    void SetTap(Action tap);
    void SetCountShown(bool shown);
    void SetBackerShown(bool shown);
    void SetAnimated(bool animated);
    void RememberBacker();
    void Lock();
    void Unlock();
    void SetTitle(Orvak::Glossa::GlossaData* title);

    engine::Ref<ItemData> _data;
    engine::Ref<StoryClueDataObject> _clue;
    engine::Ref<engine::GameObject> _selected;
    engine::ui::SpriteRef _backerSprite;
    bool _backerRemembered = false;
    bool _tappable = false;
};
