#pragma once
// The older monster's cupcake bait: tracks the nearest cupcake within the phase's detection
// radius (which sends the brain for it) and, once the brain has reached it, draws it into the
// mouth while it shrinks, then consumes it.
#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/animation_curve.h"

class Actor_MonsterAIOld;
class Interactable_Cupcake;

class Actor_EatCupcake : public ActorBehaviour {
    ENGINE_TYPE(Actor_EatCupcake, ActorBehaviour)
  public:
    engine::Ref<engine::Transform> _mouth;
    float _inhaleTime = 1.0f;
    engine::AnimationCurve _inhaleCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve _cupcakeShrinkCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::GameObject> _inhaleEffects;
    engine::Ref<engine::Template> _consumeEffects;

    Orvak::Common::Utility::SecureEvent<> detectCupcake;  // nothing raises it
    Orvak::Common::Utility::SecureEvent<> beginInhalingEvent;
    Orvak::Common::Utility::SecureEvent<> endInhalingEvent;
    Orvak::Common::Utility::SecureEvent<> cupcakeConsumedEvent;

    engine::Ref<Interactable_Cupcake> trackedCupcake;
    glm::vec3 _closestCupcake{0.0f};         // not read
    float baseCupcakeDetectionRange = 6.0f;  // not read

    bool inRangeOfCupcake() const;
    bool inhaling() const { return _cupcakeRoutine.running(); }

    void AssignActorReferences(Actor* newActor) override;
    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    void FindClosestCupcake();
    void CupcakeReachedReceived();
    void StopCupcakeRoutine();

  private:
    engine::Routine InhaleCupcakeRoutine(engine::Ref<Interactable_Cupcake> cupcake);
    glm::vec3 MouthPosition() const;

    engine::Ref<Actor_MonsterAIOld> _ai;
    engine::Coroutine _cupcakeRoutine;
    bool _loggedNoBrain = false;
};
