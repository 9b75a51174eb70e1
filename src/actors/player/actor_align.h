#pragma once
// Turns the player's view toward a target over a given time along a curve, then holds it there.
#include <glm/vec2.hpp>

#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_info.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"
#include "engine/math/animation_curve.h"

class Actor_PlayerMovement;

class Actor_Align : public ActorBehaviour {
    ENGINE_TYPE(Actor_Align, ActorBehaviour)
  public:
    engine::Ref<Actor_PlayerMovement> _movement;
    engine::AnimationCurve _curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    float _rotationTime = 0.5f;

    // Yaw (compass, 0 along +z) and pitch (0 level, negative up) from `from` toward `to`.
    static glm::vec2 AnglesToward(const glm::vec3& from, const glm::vec3& to);

    void LookAtTransform(engine::Transform* target, float timeToTurn, float timeToHold);
    void ScarePlayer(engine::Transform* target, float timeToTurn, float timeToHold);
    void ScarePlayer(const Orvak::Common::GameEvents::GameEventInfo& info);
    // Being caught releases the view at once.
    void Caught();
    bool lookingAt() const { return lookAtRoutine_.running(); }

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine LookAtRoutine(engine::Ref<engine::Transform> target, float timeToTurn, float timeToHold);

    engine::Coroutine lookAtRoutine_;
};
