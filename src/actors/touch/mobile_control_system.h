#pragma once
// Drives the HUD's touch controls once after each frame, in array order, and shows the button
// groups that fit the player's situation (hiding, a module equipped, holding, the cupcake and map
// owned). With no finger on the screen every control resets and the finger registry empties.
#include <vector>

#include "actors/touch/mobile_control.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "systems/inventory/item_data.h"

class Actor_Hide;
class Actor_Holding;
class Actor_MultiTool;

class MobileControlSystem : public engine::Behaviour {
    ENGINE_TYPE(MobileControlSystem, engine::Behaviour)
  public:
    using Group = std::vector<engine::Ref<engine::GameObject>>;

    std::vector<engine::Ref<MobileControl>> _controls;
    Group _switchMultitoolControls;
    Group _dropMultitoolControls;
    Group _useMultitoolControls;
    Group _cupcakeControls;
    Group _mapControls;
    engine::Ref<ItemData> _cupcakeData;
    engine::Ref<ItemData> _mapData;
    engine::Ref<engine::ui::Image> _useMultitoolImage;
    engine::ui::SpriteRef _aimSprite;

    // What the groups follow, worked out from the player's behaviours each frame.
    struct Situation {
        bool free = true;
        bool armed = true;
        bool ownsCupcake = false;
        bool ownsMap = false;
    };
    static Situation Evaluate(bool hiding, bool hasMultitool, bool moduleEquipped, bool holding,
                              bool ownsCupcake, bool ownsMap);

    // One frame: the groups, then every control, then the reset when the screen is empty.
    void Step();

    static bool TouchPlatform();

    void LateUpdate() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void UpdateButtonGroups();
    void FindPlayer();

    engine::Ref<Actor_Hide> _hide;
    engine::Ref<Actor_MultiTool> _multitool;
    engine::Ref<Actor_Holding> _holding;
    engine::ui::SpriteRef _useSprite;
    bool _foundPlayer = false;
};
