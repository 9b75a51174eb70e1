#pragma once
// Which family member an actor is; registers the actor in `FamilyMembers` while it lives.
#include "actors/family/family_member_data.h"
#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_FamilyMember : public ActorBehaviour {
    ENGINE_TYPE(Actor_FamilyMember, ActorBehaviour)
  public:
    engine::Ref<FamilyMemberData> _familyMember;

    FamilyMemberData* familyMember() const { return _familyMember.get(); }

    void InitializeBehaviour(Actor* newActor) override;
    void TerminateBehaviour() override;
    void Serialize(engine::Archive& a) override;
};
