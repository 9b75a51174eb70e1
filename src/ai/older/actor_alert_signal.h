#pragma once
// The older monster's alert: an effect object shown for a while when the brain starts a
// pursuit. A second pursuit while it shows leaves it alone.
#include "actors/framework/actor_behaviour.h"
#include "ai/older/actor_ai_base.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class Actor_MonsterAIOld;

class Actor_AlertSignal : public ActorBehaviour {
    ENGINE_TYPE(Actor_AlertSignal, ActorBehaviour)
  public:
    engine::Ref<engine::GameObject> _alertFX;
    float _alertEffectDuration = 1.5f;
    glm::vec3 _fxPosition{0.0f};     // not read
    float _cooldownDuration = 0.0f;  // not read

    bool hasAlerted() const { return _hasAlerted; }
    bool alertShowing() const { return _alertFXRoutine.running(); }
    float timer() const { return _timer; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    void StateChangedReceived(Actor_AI_Base::ActorState state);
    void DisplayAlertEffects();
    void StopAlertEffectsRoutine();
    void ResetAlert() { _hasAlerted = false; }

  private:
    engine::Routine AlertFXRoutine();

    engine::Ref<Actor_MonsterAIOld> _ai;
    bool _hasAlerted = false;
    float _timer = 0.0f;
    engine::Coroutine _alertFXRoutine;
};
