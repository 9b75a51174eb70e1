#pragma once
// The family members the player has collected in this run, in the order of collection. Only
// the list for now; collecting comes with the family.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "actors/player/family_member_data.h"
#include "engine/core/ref.h"

class Actor_StoreFamily : public ActorBehaviour {
    ENGINE_TYPE(Actor_StoreFamily, ActorBehaviour)
  public:
    std::vector<engine::Ref<FamilyMemberData>> collectedFamilyMembers;
};
