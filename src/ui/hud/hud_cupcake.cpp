/*
 * Keeps a text equal to the inventory's count of one item, recounting on each inventory event
 * while enabled.
 */
#include "ui/hud/hud_cupcake.h"

#include <string>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(HUD_Cupcake);

void HUD_Cupcake::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_cupcakeCountText", _cupcakeCountText);
    a("_powerupData", _powerupData);
}

void HUD_Cupcake::OnEnable() {
    // The event reports later changes only, so the count is read once here.
    Refresh();
    Inventory::itemUpdatedEvent().AddListener(this, &HUD_Cupcake::Refresh);
}

void HUD_Cupcake::OnDisable() {
    Inventory::itemUpdatedEvent().RemoveListener(this, &HUD_Cupcake::Refresh);
}

void HUD_Cupcake::Refresh() {
    auto* text = _cupcakeCountText.get();
    auto* data = _powerupData.get();
    // Without power-up data the text shows 0.
    if (text) text->text = std::to_string(data ? Inventory::GetItemCount(data->id) : 0);
}
