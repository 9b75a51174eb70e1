#include "systems/customization/customization_item_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(CustomizationItemData);

void CustomizationItemData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("offIcon", offIcon);
    // "type" names the asset type in data files.
    a("skinType", type);
}
