/*
 * Adds its actor to the FamilyMembers list when the behaviour is initialized and takes it out when
 * the behaviour is terminated.
 */
#include "ai/family/actor_family_member.h"

#include "ai/family/family_members.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_FamilyMember);

void Actor_FamilyMember::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_familyMember", _familyMember);
}

void Actor_FamilyMember::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    FamilyMembers::RegisterFamilyMember(actor.get());
}

void Actor_FamilyMember::TerminateBehaviour() {
    Super::TerminateBehaviour();
    // Relies on the base call leaving the actor set; a null one would clear only dead entries.
    FamilyMembers::DeregisterFamilyMember(actor.get());
}
