/*
 * Lets a multitool skin equip itself through Customization, which saves the loadout once the kind
 * check passes, and stores its template after the inherited fields.
 */
#include "systems/customization/multitool_item_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/customization/customization.h"

ENGINE_REGISTER_TYPE(MultitoolItemData);

void MultitoolItemData::Equip() {
    Customization::SetMultitoolSkin(this);
}

void MultitoolItemData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("prefab", prefab);
}
