/*
 * Copies a light entry onto the Light of the same object, or does nothing if it has none.
 */
#include "world/lighting/vexa_light.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/light.h"

namespace Vexa_Components {

ENGINE_REGISTER_TYPE(Vexa_Light);

engine::Light* Vexa_Light::component() const {
    return GetComponent<engine::Light>();
}

void Vexa_Light::SetComponentInfo(const Vexa::Vexa_Models::LightModel& info) {
    engine::Light* light = component();
    if (!light) return;
    light->setEnabled(info.enabled);
    light->intensity = info.intensity;
    light->range = info.range;
    // Clamped before the cast so that the enum stays within 0 to 2: a stored 5 becomes 2, and -1
    // becomes 0.
    light->shadows = static_cast<engine::LightShadows>(std::clamp(info.shadows, 0, 2));
    light->shadowStrength = info.shadowStrength;
    light->color = info.color.ToVec4();
}

}  // namespace Vexa_Components
