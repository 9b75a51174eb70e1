/*
 * Gives each vacuumable target one pull at speed 1, skipping targets already marked for
 * destruction and those reserved for the ultra vacuum.
 */
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac_normal.h"

#include "engine/core/type_registry.h"
#include "world/module_objects/module_object_vacuumable.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_SlimeVacNormal);

void Actor_MultiToolModule_SlimeVacNormal::DetectVacuumable(ModuleObject* target) {
    auto* v = dynamic_cast<ModuleObject_Vacuumable*>(target);
    if (v && !v->destroyRequested() && !v->ultraVacOnly()) v->Vacuuming(this, 1.0f);
}
