/*
 * Registers the database type, archives its member list and tidies that list once loaded. The
 * tidied list keeps its original order and drops empty references.
 */
#include "actors/family/family_database.h"

#include <algorithm>
#include <string>

#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(FamilyDatabase);

void FamilyDatabase::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("familyMembers", familyMembers);
}

void FamilyDatabase::OnLoaded() {
    std::vector<engine::Ref<FamilyMemberData>> kept;
    for (size_t i = 0; i < familyMembers.size(); ++i) {
        FamilyMemberData* m = familyMembers[i].get();
        if (!m) continue;
        // Comparing with kept entries only makes the first one win: for ids a, b, a the third is
        // logged with index 2 and dropped.
        const bool repeated = std::any_of(kept.begin(), kept.end(),
                                          [&](const auto& k) { return k.get() == m || k->id == m->id; });
        if (repeated) {
            engine::Log::Error(
                "{}: /familyMembers/{}: family member \"{}\" is listed again; the first is kept", path(), i,
                m->id);
            continue;
        }
        kept.push_back(familyMembers[i]);
    }
    familyMembers = std::move(kept);
}
