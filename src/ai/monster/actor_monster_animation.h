#pragma once
// The monster's look: one body model per phase built from the equipped monster skin under
// `_skinParent` (a skin without models falls back to the default skin's), the current phase's
// model shown, and its animation state machine driven by the brain's states.
#include <vector>

#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class Actor_Monster;
class MonsterPhaseData2;

class Actor_MonsterAnimation : public ActorBehaviour {
    ENGINE_TYPE(Actor_MonsterAnimation, ActorBehaviour)
  public:
    struct PhaseData {
        engine::Ref<MonsterPhaseData2> monsterPhase;
        glm::vec3 localPosition{0.0f};
        glm::vec3 localRotation{0.0f};  // Euler degrees
        glm::vec3 localScale{1.0f};

        void Serialize(engine::Archive& a);
    };
    struct PhaseAnimatorPair {
        engine::Ref<MonsterPhaseData2> monsterPhase;
        engine::Ref<engine::Animator> animator;
    };
    static constexpr const char* kDefaultSkin = "assets/customization/skins/quarb_default.json";
    static constexpr float kSpawnTriggerDelay = 0.25f;

    engine::Ref<engine::Transform> _skinParent;
    std::vector<PhaseData> _phases;

    engine::Animator* currentAnimator() const { return currentAnimator_.get(); }
    const std::vector<PhaseAnimatorPair>& phaseAnimators() const { return _phaseAnimators; }
    // The "MoveSpeed" each state aims for.
    static float MoveSpeedTarget(Actor_MonsterAI::MonsterState state);

    void ChangeStateReceived(Actor_MonsterAI::MonsterState state);
    void ChangeMonsterPhaseReceived(MonsterPhaseData2* phase);
    void PlayerCaughtEndReceived();
    void EnterDoorwayReceived() {}

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    void BuildModels();
    engine::Routine SpawnTrigger();
    void Trigger(const char* name);

    std::vector<PhaseAnimatorPair> _phaseAnimators;
    engine::Ref<engine::Animator> currentAnimator_;
    engine::Ref<Actor_Monster> _monster;
    engine::Ref<Actor_MonsterAI> _monsterAI;
    float _moveSpeed = 0.0f;
    float _moveSpeedVelocity = 0.0f;
    float _lookDir = 0.0f;
    float _lookDirVelocity = 0.0f;
};
