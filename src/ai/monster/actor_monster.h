#pragma once
// The monster actor's root: publishes the monster to the game, keeps its phases and picks the
// phase the run's progress calls for, switching only while the monster hides.
#include <functional>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "ai/monster/monster_phase_data2.h"
#include "engine/core/ref.h"
#include "world/module_objects/vacuumable_quarb.h"

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}
class Actor_MonsterAI;

class Actor_Monster : public ActorBehaviour {
    ENGINE_TYPE(Actor_Monster, ActorBehaviour)
  public:
    enum class TransformTriggerMode { FamilySpawned = 0, FamilyCollected = 1 };

    // The progress counts kept by systems of their own; an empty family link reads the player's
    // family store, an empty presents link as no presents chapter.
    struct Links {
        std::function<int()> familyCollected;
        std::function<bool(int&)> presentsFound;
    };
    static Links& links();

    // A handle: null once the monster's scene is unloaded.
    static inline engine::Ref<Actor> monster;

    std::vector<engine::Ref<MonsterPhaseData2>> _monsterPhases;
    TransformTriggerMode _transformTriggerMode = TransformTriggerMode::FamilyCollected;
    engine::Ref<Vacuumable_Quarb> _vacuumable;

    MonsterPhaseData2* currentMonsterPhase() const { return currentMonsterPhase_.get(); }
    MonsterPhaseEvent changeMonsterPhaseEvent;
    Vacuumable_Quarb* vacuumable() const { return _vacuumable.get(); }
    // The distinct family members spawned in this run.
    const std::vector<engine::Ref<engine::Object>>& spawnedFamilyMembers() const {
        return spawnedFamilyMembers_;
    }
    int spawnedFamily() const { return static_cast<int>(spawnedFamilyMembers_.size()); }

    void ChangePhase(MonsterPhaseData2* newPhase);
    void FamilySpawnReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    void TrackFamilyMember(engine::Object* member);
    bool HasFamilyMember(engine::Object* member) const;
    // The phase the progress calls for; none when no phase matches (the current one stays).
    MonsterPhaseData2* CandidatePhase();

    void DebugChangeToPhase(int index);
    void DebugChangeToMediumPhase() { DebugChangeToPhase(1); }
    void DebugChangeToLargePhase() { DebugChangeToPhase(2); }
    void DebugChangeToFuriousPhase() { DebugChangeToPhase(3); }

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { monster = nullptr; }

  private:
    engine::Ref<MonsterPhaseData2> currentMonsterPhase_;
    engine::Ref<Actor_MonsterAI> _monsterAI;
    std::vector<engine::Ref<engine::Object>> spawnedFamilyMembers_;
    bool loggedNoPhases_ = false;
    bool loggedTierGap_ = false;
};
