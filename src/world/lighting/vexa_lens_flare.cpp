/*
 * Copies a flare entry onto the LensFlare of the same object, looked up again on each call so that
 * no pointer is kept.
 */
#include "world/lighting/vexa_lens_flare.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/lens_flare.h"

namespace Vexa_Components {

ENGINE_REGISTER_TYPE(Vexa_LensFlare);

engine::LensFlare* Vexa_LensFlare::component() const {
    return GetComponent<engine::LensFlare>();
}

void Vexa_LensFlare::SetComponentInfo(const Vexa::Vexa_Models::FlareModel& info) {
    engine::LensFlare* flare = component();
    // An object without a flare ignores the entry silently.
    if (!flare) return;
    flare->setEnabled(info.enabled);
    flare->color = info.color.ToVec4();
    flare->brightness = info.brightness;
    flare->fadeSpeed = info.fadeSpeed;
}

}  // namespace Vexa_Components
