#pragma once
// The monster's effects: a slime trail while it moves in its smaller phases, an alert burst
// when it notices the player, drool while it eats a cupcake, and a slime burst when it comes out
// or vanishes. The alert and eating effects sit at the points of the current phase.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"

class Actor_Monster;
class MonsterPhaseData2;

class Actor_MonsterEffects : public ActorBehaviour {
    ENGINE_TYPE(Actor_MonsterEffects, ActorBehaviour)
  public:
    struct PhaseFXPositions {
        engine::Ref<MonsterPhaseData2> monsterPhase;
        engine::Ref<engine::Transform> alertFXPosition;
        engine::Ref<engine::Transform> eatingFXPosition;

        void Serialize(engine::Archive& a);
    };
    static constexpr float kAlertLength = 1.0f;
    static constexpr float kBurstLife = 2.0f;
    static constexpr float kBurstHeight = 0.1f;

    engine::Ref<engine::TrailRenderer> _trail;
    engine::Ref<engine::GameObject> _alertFX;
    engine::Ref<engine::GameObject> _eatingFX;
    std::vector<PhaseFXPositions> phaseFXPositions;
    engine::Ref<engine::Template> _slimeTransformPrefab;

    // The entry of the current phase; none when the list has no entry for it.
    const PhaseFXPositions* currentPhaseFXPositions() const;
    bool CurrentMonsterPhaseUsesTrail() const;
    bool trailEmitting() const { return _isEmitting; }
    bool alertShowing() const { return _alertFXRoutine.running(); }
    bool hasAlerted() const { return _hasAlerted; }

    void ShowTrail();
    void HideTrail();
    void ShowEatingEffects();
    void HideEatingEffects();
    void DisplayAlertEffects();
    void StopAlertEffectsRoutine();
    void UpdateEffectsPositions();
    void ResetAlert() { _hasAlerted = false; }

    void ChangeStateReceived(Actor_MonsterAI::MonsterState state);
    void MonsterPhaseChangeReceived(MonsterPhaseData2* phase);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine AlertRoutine();
    void TrailForState(Actor_MonsterAI::MonsterState state);

    bool _isEmitting = false;
    bool _hasAlerted = false;
    float _timer = 0.0f;
    engine::Coroutine _alertFXRoutine;
    engine::Ref<Actor_Monster> _monster;
    engine::Ref<Actor_MonsterAI> _monsterAI;
};
