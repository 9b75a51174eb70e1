/*
 * Runs the touch panel once per LateUpdate. Step chooses whether the mouse counts as a touch,
 * shows or hides the button groups, then updates each control. The groups follow a Situation
 * worked out by Evaluate from the player's hiding, holding, multitool and inventory state. The
 * player's behaviours are looked up until a player exists and are then kept.
 */
#include "actors/touch/mobile_control_system.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_holding.h"
#include "actors/player/actor_interaction.h"
#include "actors/touch/mobile_fingercast.h"
#include "engine/core/application.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(MobileControlSystem);

void MobileControlSystem::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_controls", _controls);
    a("_switchMultitoolControls", _switchMultitoolControls);
    a("_dropMultitoolControls", _dropMultitoolControls);
    a("_useMultitoolControls", _useMultitoolControls);
    a("_cupcakeControls", _cupcakeControls);
    a("_mapControls", _mapControls);
    a("_cupcakeData", _cupcakeData);
    a("_mapData", _mapData);
    a("_useMultitoolImage", _useMultitoolImage);
    a("_aimSprite", _aimSprite);
}

MobileControlSystem::Situation MobileControlSystem::Evaluate(bool hiding, bool hasMultitool,
                                                             bool moduleEquipped, bool holding,
                                                             bool ownsCupcake, bool ownsMap) {
    Situation s;
    s.free = !hiding && !holding;
    // A player without a multitool counts as armed when free; one who has it also needs a module
    // equipped. So a multitool with no module gives free but not armed.
    s.armed = s.free && (!hasMultitool || moduleEquipped);
    s.ownsCupcake = ownsCupcake;
    s.ownsMap = ownsMap;
    return s;
}

void MobileControlSystem::FindPlayer() {
    // The lookup succeeds once. Without this check the tap listener below would be added again on
    // every step.
    if (_foundPlayer) return;
    auto* player = Actor_Player::player.get();
    // No player yet: the flag stays false and the next step tries again.
    if (!player) return;
    _foundPlayer = true;
    _hide = player->GetBehaviour<Actor_Hide>();
    _multitool = player->GetBehaviour<Actor_MultiTool>();
    _holding = player->GetBehaviour<Actor_Holding>();
    if (auto* image = _useMultitoolImage.get()) _useSprite = image->sprite;
    // Taps in the tap area become the player's interaction rays.
    if (auto* interaction = player->GetBehaviour<Actor_Interaction>())
        for (auto& ref : _controls)
            if (auto* cast = dynamic_cast<Mobile_Fingercast*>(ref.get()))
                cast->raycastEvent.AddListener(interaction, &Actor_Interaction::TouchRaycastReceived);
}

bool MobileControlSystem::TouchPlatform() {
    const std::string p = engine::Application::platform();
    return p == "Android" || p == "IPhonePlayer";
}

void MobileControlSystem::UpdateButtonGroups() {
    FindPlayer();
    auto* hide = _hide.get();
    auto* tool = _multitool.get();
    auto* holding = _holding.get();
    auto owns = [](const engine::Ref<ItemData>& item) {
        auto* d = item.get();
        return d && Inventory::GetItemCount(d->id) > 0;
    };
    // A behaviour that was not found reads as not hiding, not holding or no multitool, so before
    // the player exists the situation is free and armed.
    const Situation s = Evaluate(hide && hide->hidingState() != Actor_Hide::HidingState::None,
                                 tool != nullptr, tool && tool->GetEquippedModule() != nullptr,
                                 holding && holding->IsHolding(), owns(_cupcakeData), owns(_mapData));
    // Calls SetActive only on a change, as this runs every frame.
    auto show = [](Group& group, bool on) {
        for (auto& ref : group)
            if (auto* go = ref.get(); go && go->activeSelf() != on) go->SetActive(on);
    };
    show(_switchMultitoolControls, s.free);
    show(_dropMultitoolControls, s.armed);
    show(_useMultitoolControls, s.armed);
    // Needs free hands as well as a cupcake, while the map below needs only to be owned and stays
    // shown while hiding or holding.
    show(_cupcakeControls, s.free && s.ownsCupcake);
    show(_mapControls, s.ownsMap);
    if (auto* image = _useMultitoolImage.get()) image->sprite = s.armed ? _useSprite : _aimSprite;
}

void MobileControlSystem::Step() {
    // On the desktop the panel answers the mouse only while the cursor is free (F12).
    if (!TouchPlatform())
        engine::Input::setMouseAsTouch(engine::Cursor::lockState() == engine::CursorLockMode::None);
    // The groups are set before the controls update, so each control is evaluated with this
    // frame's visibility. The mouse setting comes earlier still, as it decides whether the mouse
    // appears among the touches read below.
    UpdateButtonGroups();
    for (auto& ref : _controls)
        if (auto* c = ref.get()) c->UpdateControl();
    // With no finger on the screen no control may keep one, so all are reset and the table is
    // emptied. This also drops claims that were never released by their control.
    if (engine::Input::touchCount() == 0) {
        for (auto& ref : _controls)
            if (auto* c = ref.get()) c->ResetInput();
        MobileControl::ClearAllFingerIDs();
    }
}

// Late, so that the player and inventory changes made in this frame's updates are already in place
// when the groups are chosen.
void MobileControlSystem::LateUpdate() {
    Step();
}

// Step may have left the mouse setting off while the cursor was locked, and it no longer runs to
// turn it back on.
void MobileControlSystem::OnDestroy() {
    // The menus take the mouse's button as a touch again.
    engine::Input::setMouseAsTouch(true);
}
