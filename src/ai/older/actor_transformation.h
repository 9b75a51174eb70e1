#pragma once
// The older monster's spawn and phase animations, on its visual root: the pop-out out of an
// object (an arc and a growing scale) or an instant appearance, the phase visual of the
// current phase with the behaviours it brings, the phase change queued by collected family
// members, a short knockback volume while spawning, the escape into a vent and the hide.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "ai/older/monster_spawning.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"
#include "systems/difficulty/difficulty_mode_data.h"

class Actor_MonsterAIOld;
class Actor_Teleport;
class MonsterPhase;

namespace Orvak::Common::GameEvents {
class GameEventInfo;
}

class Actor_Transformation : public ActorBehaviour {
    ENGINE_TYPE(Actor_Transformation, ActorBehaviour)
  public:
    float _popoutDuration = 0.5f;
    engine::Ref<engine::Template> _transformEffects;
    engine::Ref<engine::GameObject> _monsterMesh;  // not read
    engine::Ref<engine::GameObject> _knockbackCollider;
    float _knockbackDuration = 0.25f;
    float _transformAnimationHeight = 0.5f;
    engine::AnimationCurve _scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _motionAnimationCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> gameEventTriggers;  // not read
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _scareTriggers;

    Orvak::Common::Utility::SecureEvent<int> changeMonsterPhaseEvent;
    Orvak::Common::Utility::SecureEvent<MonsterPhase*> transformationEvent;
    Orvak::Common::Utility::SecureEvent<> roarEvent;

    engine::Ref<MonsterPhase> currentMonsterPhase;

    bool transformationRunning() const { return _transformationRoutine.running(); }
    bool transformationQueued() const { return _transformationQueued; }
    int transformationIncrementBuffer() const { return _transformationIncrementBuffer; }
    float animationTimer() const { return _animationTimer; }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    void SpawnReceived(MonsterSpawning::SpawnType type);
    void HideReceived();
    void VentEscapeReceived(glm::vec3 position);
    void CollectFamilyReceived(const Orvak::Common::GameEvents::GameEventInfo& info);
    void CheckForMonsterPhase();
    static int GetPhaseIndex(DifficultyModeData::Phases phase);
    void TransformMonster(engine::Template* phaseTemplate);
    void LoadTransformation(MonsterPhase* phase);
    void UnloadTransformation();
    void SpawnTransformEffects();
    void StartKnockbackRoutine();
    void StopKnockbackRoutine();
    void StopTransformationRoutine();

  private:
    engine::Routine Spawning();
    engine::Routine Escaping();
    engine::Routine Hiding();
    engine::Routine KnockbackRoutine();
    // This frame's share of an animation that lasts `duration`; a duration not above 0 ends it.
    static float Step(float duration);
    engine::Transform* actorTransform() const;
    void SetVisualScale(float s);
    // One frame of the arc from `from` to `to` at `_animationTimer`, and the timer moved on.
    void AnimateStep(engine::Transform* body, const glm::vec3& from, const glm::vec3& to);

    engine::Ref<Actor_MonsterAIOld> _ai;
    engine::Ref<Actor_Teleport> _teleport;
    bool _transformationQueued = false;
    int _transformationIncrementBuffer = 0;
    glm::vec3 _knockbackScale{1.0f};
    engine::Coroutine _transformationRoutine;
    engine::Coroutine _knockbackRoutine;
    bool _isSpawned = false, _isEscaping = false;  // not read
    bool _isAutoSpawn = false;
    float _animationTimer = 0.0f;
    glm::vec3 _ventPosition{0.0f};
};
