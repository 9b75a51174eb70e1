#pragma once
// The family members the player has vacuumed up in this run. Only the list is here so far; the
// collection and the multitool's figures come with the family.
#include <vector>

#include "actors/family/family_member_data.h"
#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"

class Actor_StoreFamily : public ActorBehaviour {
    ENGINE_TYPE(Actor_StoreFamily, ActorBehaviour)
  public:
    // In the order of collection, each at most once.
    std::vector<engine::Ref<FamilyMemberData>> collectedFamilyMembers;
};
