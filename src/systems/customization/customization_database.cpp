/*
 * Finds the skin data behind a stored customization item by searching the store offers of the
 * database instance, and serializes the two offer lists.
 */
#include "systems/customization/customization_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(CustomizationDatabase);

CustomizationItemData* CustomizationDatabase::GetItemData(const Customization::CustomizationItem* item) {
    auto* db = instance();
    if (!item || !db) return nullptr;
    // Offers that are null or have no item are passed over. The item's type is not consulted, so
    // the skin returned may be of another kind. The first matching id ends the search, even if the
    // cast then gives null because that item is no skin.
    for (auto* list : {&db->multitoolSkins, &db->quarbSkins})
        for (auto& offer : *list)
            if (offer && offer->itemData && offer->itemData->id == item->id)
                return dynamic_cast<CustomizationItemData*>(offer->itemData.get());
    return nullptr;
}

void CustomizationDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("multitoolSkins", multitoolSkins);
    a("quarbSkins", quarbSkins);
}
