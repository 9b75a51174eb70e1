#include "systems/customization/customization_defaults.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/customization/customization.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(CustomizationDefaults);

// Each default skin is granted before it is equipped, and only when not owned yet: a game killed
// between the two saves finds the skin owned and unequipped, and equips it without granting it
// twice.
void CustomizationDefaults::Awake() {
    const auto equipDefault = [this](CustomizationItemData* skin, void (*equip)(CustomizationItemData*),
                                     const char* kind) {
        if (!skin) {
            engine::Log::Error("{}: no default {} skin is set", name(), kind);
            return;
        }
        if (!Inventory::HasItem(skin->id)) Inventory::AddItem(skin->id, 1);
        equip(skin);
    };
    if (!Customization::currentMultitoolSkin())
        equipDefault(_defaultMultitoolSkin.get(), &Customization::SetMultitoolSkin, "multitool");
    if (!Customization::currentQuarbSkin())
        equipDefault(_defaultQuarbSkin.get(), &Customization::SetQuarbSkin, "monster");
}

void CustomizationDefaults::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_defaultMultitoolSkin", _defaultMultitoolSkin);
    a("_defaultQuarbSkin", _defaultQuarbSkin);
}
