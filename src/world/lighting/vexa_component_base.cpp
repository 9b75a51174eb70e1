/*
 * Gives scenario receivers their default behaviour. Awake calls the virtual GetComponentInfo, and
 * the base versions log the concrete type name and return null or -1, so a missing override shows
 * in the log. The front end is found through the manager object that Vexa_UID keeps.
 */
#include "world/lighting/vexa_component_base.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/lighting/vexa_front_end.h"
#include "world/lighting/vexa_uid.h"

namespace Vexa_Components {

ENGINE_REGISTER_TYPE(Vexa_ComponentBase);

void Vexa_ComponentBase::Awake() {
    // The record is discarded; an override that just returns null makes this call silent.
    GetComponentInfo();
}

std::unique_ptr<Vexa::Vexa_Models::ModelsInterface> Vexa_ComponentBase::GetComponentInfo() {
    engine::Log::Warning("Attempted to run a non-overridden (empty) superclass: {}", typeName());
    return nullptr;
}

int Vexa_ComponentBase::UpdateComponentInfos(Vexa::Vexa_Models::LightingScenarioModel&, bool) {
    engine::Log::Warning("Attempted to run a non-overridden (empty) superclass: {}", typeName());
    return -1;
}

Vexa::Vexa_FrontEnd* Vexa_ComponentBase::GetScenariosManager() {
    engine::GameObject* manager = Vexa::Vexa_UID::managerInstance();
    return manager ? manager->GetComponent<Vexa::Vexa_FrontEnd>() : nullptr;
}

}  // namespace Vexa_Components
