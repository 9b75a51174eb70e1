/*
 * Registers the family member type and archives its fields by name, after those of its base class.
 */
#include "actors/family/family_member_data.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(FamilyMemberData);

void FamilyMemberData::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("id", id);
    a("name", name);
    a("prefab", prefab);
    a("highlightPrefab", highlightPrefab);
    a("icons", icons);
    a("color", color);
}
