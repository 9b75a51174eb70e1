#include "actors/family/family_database.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(FamilyDatabase);

void FamilyDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("familyMembers", familyMembers);
}
