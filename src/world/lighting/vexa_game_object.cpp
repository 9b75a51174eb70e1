/*
 * Sets its own object active or inactive from the entry's enabled flag; GetComponentInfo has
 * nothing to return.
 */
#include "world/lighting/vexa_game_object.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace Vexa_Components {

ENGINE_REGISTER_TYPE(Vexa_GameObject);

void Vexa_GameObject::SetComponentInfo(const Vexa::Vexa_Models::GameObjectModel& info) {
    gameObject()->SetActive(info.enabled);
}

}  // namespace Vexa_Components
