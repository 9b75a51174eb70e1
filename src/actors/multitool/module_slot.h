#pragma once
// One slot of the multitool: the module it holds (its data and its behaviour on the player,
// set and cleared together), its index and whether it is locked.
#include "actors/multitool/multi_tool_module_data.h"
#include "engine/core/ref.h"

class Actor_MultiToolModule;

class ModuleSlot {
  public:
    engine::Ref<MultiToolModuleData> equippedModuleData;
    engine::Ref<Actor_MultiToolModule> equippedModuleBehaviour;
    int index = 0;
    bool locked = false;
    bool slimeVac = false;  // not read

    ModuleSlot() = default;
    ModuleSlot(int slotIndex, bool isLocked) : index(slotIndex), locked(isLocked) {}

    bool HasModule() const { return static_cast<bool>(equippedModuleData); }
    void SetModuleLockState(bool state) { locked = state; }
    // The slot takes the module's own data.
    void SetModule(Actor_MultiToolModule* module);
    void RemoveModule();
};
