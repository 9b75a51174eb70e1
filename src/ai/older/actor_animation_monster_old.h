#pragma once
// The older monster's animator parameters, from its brain's states and events and the path
// follower's speed and turning.
#include "ai/older/actor_ai_base.h"
#include "ai/older/actor_animation.h"

class Actor_MonsterAIOld;

class Actor_Animation_MonsterOld : public Actor_Animation {
    ENGINE_TYPE(Actor_Animation_MonsterOld, Actor_Animation)
  public:
    // The procedural-pose rig whose weight is blended: the animator layer "Rig" stands in for it.
    engine::Ref<engine::Animator> _rig;
    float _rigWeightSpeed = 2.0f;
    bool _updateRigWeight = false;

    bool updateRig() const { return _rig && _updateRigWeight; }
    float moveSpeedSent() const { return _moveSpeed; }
    float turnSpeedSent() const { return _turnSpeed; }
    float targetRigWeight() const { return _targetRigWeight; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void UpdateMoveSpeed();
    void UpdateTurnSpeed();
    void UpdateRigWeight();
    void StateChangeReceived(Actor_AI_Base::ActorState state);
    void CupcakeReachedReceived();
    void PassThroughDoorReceived();
    void VentEscapeReceived(glm::vec3 position);

  private:
    engine::Ref<Actor_MonsterAIOld> _ai;
    float _moveSpeed = 0.0f;
    float _turnSpeed = 0.5f;
    float _currentRigWeight = 0.0f;
    float _targetRigWeight = 0.0f;
};
