/*
 * Registers the carrier component and archives its bone reference after the base fields.
 */
#include "ai/older/bone_reference.h"

#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(BoneReferenceTest);

void BoneReferenceTest::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_boneRef", _boneRef);
}
