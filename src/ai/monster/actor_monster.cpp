/*
 * Publishes the monster's actor through a static handle and turns the run's progress into a phase.
 * Each update asks CandidatePhase which phase the count maps to through the difficulty's tiers,
 * and hands it to ChangePhase if the brain is Hidden. The count comes from a link, the player's
 * family store or the list of spawned members kept here, which the family spawn event fills.
 */
#include "ai/monster/actor_monster.h"

#include "actors/player/actor_store_family.h"
#include "ai/monster/actor_monster_ai.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "systems/difficulty/difficulty.h"
#include "world/module_objects/vacuumable_quarb.h"

ENGINE_REGISTER_TYPE(Actor_Monster);

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
Actor_Monster::Links g_links;
const engine::StaticResetRegistrar g_reset("Actor_Monster", [] {
    Actor_Monster::Reset();
    g_links = {};
});
}  // namespace

Actor_Monster::Links& Actor_Monster::links() {
    return g_links;
}

// Stores before raising, so a listener that reads currentMonsterPhase sees the new phase. Passing
// the current phase raises the event again.
void Actor_Monster::ChangePhase(MonsterPhaseData2* newPhase) {
    currentMonsterPhase_ = newPhase;
    changeMonsterPhaseEvent.Invoke(newPhase);
}

void Actor_Monster::AssignActorReferences(Actor* newActor) {
    Super::AssignActorReferences(newActor);
    monster = actor;
    // Set quietly, so the phase can be read early; InitializeBehaviour announces it through the
    // event.
    if (!_monsterPhases.empty()) currentMonsterPhase_ = _monsterPhases[0];
    _monsterAI = GetBehaviour<Actor_MonsterAI>();
    if (auto* db = GameEventDatabase::instance(); db && db->familySpawnEvent)
        GameEventManager::AddListener(db->familySpawnEvent.get(), this, &Actor_Monster::FamilySpawnReceived);
}

void Actor_Monster::InitializeBehaviour(Actor* newActor) {
    Super::InitializeBehaviour(newActor);
    spawnedFamilyMembers_.clear();
    // Without a first phase no change event is raised here.
    if (_monsterPhases.empty() || !_monsterPhases[0]) {
        engine::Log::Warning("Actor_Monster \"{}\": no phases; the brain runs by its no-phase rules",
                             gameObject()->name());
        loggedNoPhases_ = true;
        return;
    }
    ChangePhase(_monsterPhases[0].get());
}

void Actor_Monster::FamilySpawnReceived(const Orvak::Common::GameEvents::GameEventInfo& info) {
    TrackFamilyMember(info.GetObject("FamilyMember"));
}

void Actor_Monster::TrackFamilyMember(engine::Object* member) {
    // The list's size is the progress count, so a member reported twice must not be added twice.
    if (!member || HasFamilyMember(member)) return;
    spawnedFamilyMembers_.emplace_back(member);
}

bool Actor_Monster::HasFamilyMember(engine::Object* member) const {
    // An empty handle would match a null member; TrackFamilyMember rules null out before asking.
    for (const auto& m : spawnedFamilyMembers_)
        if (m.get() == member) return true;
    return false;
}

MonsterPhaseData2* Actor_Monster::CandidatePhase() {
    if (_monsterPhases.empty()) return nullptr;
    MonsterPhaseData2* first = _monsterPhases[0].get();
    int k = 0;
    // A presents link outranks the family counts, whatever the trigger mode. When it returns false
    // the first phase is the answer.
    if (g_links.presentsFound) {
        if (!g_links.presentsFound(k)) return first;
    } else if (_transformTriggerMode == TransformTriggerMode::FamilyCollected) {
        k = g_links.familyCollected ? g_links.familyCollected() : Actor_StoreFamily::PlayerCollectedCount();
    } else {
        k = spawnedFamily();
    }
    const DifficultyModeData* mode = Difficulty::currentMode();
    if (!mode) return first;
    const auto& tiers = mode->transformationTiers;
    // With tiers {a, a, b}, a count of 1 asks for the phase marked a, 2 for b, and 3 has no tier.
    // This runs every update, so the flag limits the warning to one.
    if (k < 0 || k >= static_cast<int>(tiers.size())) {
        // A count beyond the tiers keeps the phase.
        if (!loggedTierGap_)
            engine::Log::Warning(
                "Actor_Monster: difficulty \"{}\" has no transformation tier for a count of {}", mode->id, k);
        loggedTierGap_ = true;
        return nullptr;
    }
    for (const auto& p : _monsterPhases)
        if (p && p->phase == tiers[static_cast<size_t>(k)]) return p.get();
    return nullptr;
}

void Actor_Monster::UpdateBehaviour() {
    // Asked anew every update, so a phase earned during a chase is taken up at the first update
    // that finds the monster hidden. A null candidate changes nothing.
    MonsterPhaseData2* candidate = CandidatePhase();
    if (candidate && candidate != currentMonsterPhase_.get() && _monsterAI &&
        _monsterAI->currentState() == Actor_MonsterAI::MonsterState::Hidden)
        ChangePhase(candidate);
}

// Applies at once, whatever state the monster is in. A bad index or an empty slot is logged and
// the phase stays.
void Actor_Monster::DebugChangeToPhase(int index) {
    if (index < 0 || index >= static_cast<int>(_monsterPhases.size()) ||
        !_monsterPhases[static_cast<size_t>(index)]) {
        engine::Log::Warning("Actor_Monster: no phase at index {}", index);
        return;
    }
    ChangePhase(_monsterPhases[static_cast<size_t>(index)].get());
}

void Actor_Monster::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_monsterPhases", _monsterPhases);
    a("_transformTriggerMode", _transformTriggerMode);
    a("_vacuumable", _vacuumable);
}
