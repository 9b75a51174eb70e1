/*
 * Turns a purchase into an inventory change under the item's id, and stores the fields that every
 * kind of item shares.
 */
#include "systems/inventory/item_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(ItemData);

void ItemData::Purchased(int quantity) {
    Inventory::AddItem(id, quantity);
}

void ItemData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("id", id);
    a("name", name);
    a("description", description);
    a("inventoryIcon", inventoryIcon);
}
