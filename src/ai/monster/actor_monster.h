#pragma once
// The monster actor's root: publishes the monster to the game, keeps its phases and picks the
// phase the run's progress calls for, switching only while the monster hides.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "ai/monster/monster_phase_data2.h"
#include "engine/core/ref.h"

class Actor_MonsterAI;
class Vacuumable_Quarb;

class Actor_Monster : public ActorBehaviour {
    ENGINE_TYPE(Actor_Monster, ActorBehaviour)
  public:
    enum class TransformTriggerMode { FamilySpawned = 0, FamilyCollected = 1 };

    // A handle: null once the monster's scene is unloaded.
    static inline engine::Ref<Actor> monster;

    std::vector<engine::Ref<MonsterPhaseData2>> _monsterPhases;
    TransformTriggerMode _transformTriggerMode = TransformTriggerMode::FamilyCollected;
    engine::Ref<Vacuumable_Quarb> _vacuumable;

    MonsterPhaseData2* currentMonsterPhase() const { return currentMonsterPhase_.get(); }
    MonsterPhaseEvent changeMonsterPhaseEvent;
    Vacuumable_Quarb* vacuumable() const { return _vacuumable.get(); }

    void ChangePhase(MonsterPhaseData2* newPhase);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { monster = nullptr; }

  private:
    engine::Ref<MonsterPhaseData2> currentMonsterPhase_;
    engine::Ref<Actor_MonsterAI> _monsterAI;
};
