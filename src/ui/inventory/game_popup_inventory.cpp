/*
 * Ties the inventory screen's life to that of its popup: found in Awake, opened in Start, closed
 * in Close.
 */
#include "ui/inventory/game_popup_inventory.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/player/actor_hud.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "ui/inventory/ui_inventory.h"
#include "ui/popups/game_popup_modal.h"
#include "ui/popups/menu_keys.h"

ENGINE_REGISTER_TYPE(GamePopup_Inventory);

void GamePopup_Inventory::Awake() {
    if (Actor* player = Actor_Player::player.get()) _hud = player->GetBehaviour<Actor_Hud>();
    // The screen is its own template, placed inside the popup's.
    _inventory = GetComponentInChildren<UI_Inventory>(true);
    if (!_inventory)
        engine::Log::Error("GamePopup_Inventory: no UI_Inventory inside the popup; nothing to show");
}

void GamePopup_Inventory::Start() {
    GamePopup::Start();
    if (auto* inventory = _inventory.get()) inventory->Open();
}

void GamePopup_Inventory::Update() {
    GamePopup::Update();
    if (isClosing()) return;
    // The order matters: Escape is taken only when no dialog is on top, so the press is left for
    // the dialog otherwise.
    if (!GamePopup_Modal::top() && MenuKeys::TakeEscape()) Close();
}

void GamePopup_Inventory::Close() {
    // A second call while closing must not unpause the HUD or close the screen again.
    if (isClosing()) return;
    if (auto* hud = _hud.get()) hud->UnPause();
    if (auto* inventory = _inventory.get()) inventory->Close();
    GamePopup::Close();
}
