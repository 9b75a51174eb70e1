/*
 * On Awake, looks for a loaded Vexa_FrontEnd and has it load the scenario folder named in
 * loadFloader; if there is none, it only warns.
 */
#include "world/lighting/change_lighting_on_enable.h"

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/object_queries.h"
#include "engine/core/type_registry.h"
#include "world/lighting/vexa_front_end.h"

ENGINE_REGISTER_TYPE(ChangeLightingOnEnable);

void ChangeLightingOnEnable::Awake() {
    auto* vexa = engine::FindObjectOfType<Vexa::Vexa_FrontEnd>();
    if (!vexa) {
        engine::Log::Warning("ChangeLightingOnEnable: no Vexa_FrontEnd is loaded to load \"{}\"",
                             loadFloader);
        return;
    }
    // The result can be dropped: Load logs its own failure and keeps the current lighting.
    vexa->Load(loadFloader);
}

void ChangeLightingOnEnable::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("loadFloader", loadFloader);
}
