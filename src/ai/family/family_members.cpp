/*
 * Holds one list of actor handles shared by the whole program; registering skips actors already
 * present, and deregistering also sweeps out dead handles.
 */
#include "ai/family/family_members.h"

#include <algorithm>

#include "actors/framework/actor.h"
#include "engine/core/startup_hooks.h"

namespace {
std::vector<engine::Ref<Actor>> g_familyInWorld;
const engine::StaticResetRegistrar g_reset("FamilyMembers", [] { g_familyInWorld.clear(); });
}  // namespace

// Callers get the list itself, not a copy, and can meet null handles in it.
std::vector<engine::Ref<Actor>>& FamilyMembers::familyInWorld() {
    return g_familyInWorld;
}

void FamilyMembers::RegisterFamilyMember(Actor* member) {
    if (!member) return;
    auto& list = g_familyInWorld;
    if (std::none_of(list.begin(), list.end(), [&](const auto& r) { return r.get() == member; }))
        list.emplace_back(member);
}

void FamilyMembers::DeregisterFamilyMember(Actor* member) {
    std::erase_if(g_familyInWorld, [&](const auto& r) { return !r || r.get() == member; });
}
