#include "systems/customization/customization_defaults.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "systems/customization/customization.h"
#include "systems/inventory/inventory.h"

ENGINE_REGISTER_TYPE(CustomizationDefaults);

void CustomizationDefaults::Awake() {
    if (!Customization::currentMultitoolSkin()) {
        if (auto* skin = _defaultMultitoolSkin.get()) {
            Customization::SetMultitoolSkin(skin);
            Inventory::AddItem(skin->id, 1);
        } else {
            engine::Log::Error("{}: no default multitool skin is set", name());
        }
    }
    if (!Customization::currentQuarbSkin()) {
        if (auto* skin = _defaultQuarbSkin.get()) {
            Customization::SetQuarbSkin(skin);
            Inventory::AddItem(skin->id, 1);
        } else {
            engine::Log::Error("{}: no default monster skin is set", name());
        }
    }
}

void CustomizationDefaults::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_defaultMultitoolSkin", _defaultMultitoolSkin);
    a("_defaultQuarbSkin", _defaultQuarbSkin);
}
