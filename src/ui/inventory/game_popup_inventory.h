#pragma once
// The inventory in play: a popup around the inventory screen's template, opened from the HUD's
// inventory button. It opens the screen when it starts and shows the HUD again when it closes;
// Escape closes it when no dialog is on top.
#include "engine/core/ref.h"
#include "ui/popups/game_popup.h"

class Actor_Hud;
class UI_Inventory;

class GamePopup_Inventory : public GamePopup {
    ENGINE_TYPE(GamePopup_Inventory, GamePopup)
  public:
    void Close() override;

    UI_Inventory* inventory() const { return _inventory.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<Actor_Hud> _hud;
    engine::Ref<UI_Inventory> _inventory;
};
