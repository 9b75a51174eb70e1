#pragma once
// The family actors alive in the scene, as handles (a destroyed actor reads as null).
#include <vector>

#include "engine/core/ref.h"

class Actor;

class FamilyMembers {
  public:
    static std::vector<engine::Ref<Actor>>& familyInWorld();
    static void RegisterFamilyMember(Actor* member);
    static void DeregisterFamilyMember(Actor* member);
};
