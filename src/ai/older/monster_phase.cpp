/*
 * Registers the phase component and archives its data reference and behaviour list by field name.
 */
#include "ai/older/monster_phase.h"

#include "ai/older/monster_phase_data.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MonsterPhase);

void MonsterPhase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("monsterPhaseData", monsterPhaseData);
    a("behaviours", behaviours);
}
