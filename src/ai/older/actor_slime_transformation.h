/*
 * Declares a behaviour that holds the meshes, curves and timing of a pop-out leap and raises an
 * event after the landing. The AI's state changes come in through OnStateChangeReceived, which
 * picks one of two private coroutines. Their shared handle is what running() reports and what
 * StopTransformationRoutine cancels.
 */
#pragma once
// The older family member's pop-out: it leaps toward the player onto the navigation mesh while
// its slime look grows, screams, and swaps its looks back a second after it hides.
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "ai/older/actor_ai_base.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"

class Actor_AI_Family;
class Actor_Teleport;

class Actor_SlimeTransformation : public ActorBehaviour {
    ENGINE_TYPE(Actor_SlimeTransformation, ActorBehaviour)
  public:
    engine::Ref<engine::Template> _transformEffects;
    engine::Ref<engine::GameObject> _startMesh;
    engine::Ref<engine::GameObject> _slimeMesh;
    float _transformDuration = 0.5f;
    float _transformAnimationHeight = 0.5f;
    engine::AnimationCurve _scaleAnimationCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    // The curve's value times _transformAnimationHeight is added to the height at each step: a
    // value of 1 with a height of 0.5 lifts the body 0.5 units, while this default of 0 gives a
    // straight path.
    engine::AnimationCurve _motionAnimationCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _scareTriggers;

    Orvak::Common::Utility::SecureEvent<> screamEvent;

    const glm::vec3& landingPosition() const { return _landingPosition; }
    bool running() const { return _transformationRoutine.running(); }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void Serialize(engine::Archive& a) override;

    void OnStateChangeReceived(Actor_AI_Base::ActorState state);
    void StopTransformationRoutine();
    void SpawnTransformEffects();

  private:
    engine::Routine Spawning();
    engine::Routine Hiding();
    engine::Transform* body() const;

    engine::Ref<Actor_AI_Family> _ai;
    engine::Ref<Actor_Teleport> _teleport;
    engine::Coroutine _transformationRoutine;
    // Progress from 0 to 1, not seconds.
    float _transformAnimationTimer = 0.0f;
    glm::vec3 _startingScale{0.75f};
    glm::vec3 _startingPosition{0.0f};
    // Written by Spawning before its first frame of motion; zero until then.
    glm::vec3 _landingPosition{0.0f};
};
