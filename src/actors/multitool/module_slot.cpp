/*
 * Fills and clears a slot's data and behaviour as a pair; a null module clears both.
 */
#include "actors/multitool/module_slot.h"

#include "actors/multitool/modules/actor_multi_tool_module.h"

void ModuleSlot::SetModule(Actor_MultiToolModule* module) {
    equippedModuleBehaviour = module;
    equippedModuleData = module ? module->moduleData.get() : nullptr;
}

void ModuleSlot::RemoveModule() {
    equippedModuleBehaviour = nullptr;
    equippedModuleData = nullptr;
}
