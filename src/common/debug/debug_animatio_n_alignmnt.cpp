/*
 * Registers the component and serializes its single transform reference, with no per-frame work.
 */
#include "common/debug/debug_animatio_n_alignmnt.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(DebugAnimatioNAlignmnt);

void DebugAnimatioNAlignmnt::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_tra", _tra);
}
