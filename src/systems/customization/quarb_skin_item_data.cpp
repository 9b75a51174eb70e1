/*
 * Lets a monster skin equip itself through Customization, which saves the loadout once the kind
 * check passes, and stores its phase sounds and templates after the inherited fields.
 */
#include "systems/customization/quarb_skin_item_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "systems/customization/customization.h"

ENGINE_REGISTER_TYPE(QuarbSkinItemData);

void QuarbSkinItemData::Equip() {
    Customization::SetQuarbSkin(this);
}

void QuarbSkinItemData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("soundEvents", soundEvents);
    a("phasePrefabs", phasePrefabs);
}
