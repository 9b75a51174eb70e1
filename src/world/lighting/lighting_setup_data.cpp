/*
 * Passes a set-up's fields to the archive after those of the base asset; the strings are the
 * stored names, so renaming one loses existing values.
 */
#include "world/lighting/lighting_setup_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(LightingSetupData);

void LightingSetupData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("vexaName", vexaName);
    a("darkenEmission", darkenEmission);
    a("outlineColor", outlineColor);
    a("ambientColor", ambientColor);
    a("fogColor", fogColor);
    a("fogDensity", fogDensity);
}
