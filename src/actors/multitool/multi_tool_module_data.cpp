/*
 * Registers the module data type and passes its fields to the archive under string keys, after
 * those of the base class; a renamed key no longer matches data stored under the old one.
 */
#include "actors/multitool/multi_tool_module_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MultiToolModuleData);

void MultiToolModuleData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("id", id);
    a("name", name);
    a("prefab", prefab);
    a("pickupPrefab", pickupPrefab);
    a("idleAnimation", idleAnimation);
    a("raiseAnimation", raiseAnimation);
    a("lowerAnimation", lowerAnimation);
    a("icon", icon);
    a("doorPrefab", doorPrefab);
    a("color", color);
    a("range", range);
    a("radius", radius);
    a("gooMaterial", gooMaterial);
    a("disableGlass", disableGlass);
}
