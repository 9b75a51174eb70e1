/*
 * Finds the multitool on the asking actor and tests it for one required module.
 */
#include "world/interactables/conditional_has_module.h"

#include "actors/framework/actor.h"
#include "actors/multitool/actor_multi_tool.h"
#include "common/debug/hud_debug.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Conditional_HasModule);

void Conditional_HasModule::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_debug", _debug);
    a("_requiredModuleData", _requiredModuleData);
}

bool Conditional_HasModule::CheckConditionalFunction(Actor* actor) {
    // A null actor, or one without a multitool, simply fails the condition.
    auto* tool = actor ? actor->GetBehaviour<Actor_MultiTool>() : nullptr;
    const bool has = tool && tool->HasModule(_requiredModuleData.get());
    // Printed before free roam is considered, so the line can appear while the condition fails.
    if (has && _debug) HUD_Debug::AddLine("has correct module: " + _requiredModuleData->id);
    return has && FreeRoam();
}
