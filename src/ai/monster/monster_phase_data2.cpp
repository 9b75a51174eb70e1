/*
 * Passes each tuning value to the archive under its field's name, after the base asset's data; a
 * changed key would no longer match data stored under the old one.
 */
#include "ai/monster/monster_phase_data2.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MonsterPhaseData2);

void MonsterPhaseData2::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("phase", phase);
    a("walkSpeed", walkSpeed);
    a("runSpeed", runSpeed);
    a("hideTimeRange", hideTimeRange);
    a("patrolTimeRange", patrolTimeRange);
    a("awarenessMultiplier", awarenessMultiplier);
    a("extraVisionTime", extraVisionTime);
    a("listeningMultiplier", listeningMultiplier);
}
