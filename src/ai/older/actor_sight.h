#pragma once
// The older creatures' sight: two cones (far and close) from an eye. While the target is seen
// its awareness climbs (each cone on its own, so both together climb twice as fast); out of
// sight it decays. The creature is aware only on frames in which it sees the target and the
// awareness has reached the threshold.
#include <cstdint>

#include "actors/framework/actor_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/physics/character_controller.h"

class Actor_Hide;

class Actor_Sight : public ActorBehaviour {
    ENGINE_TYPE(Actor_Sight, ActorBehaviour)
  public:
    engine::Ref<engine::Transform> _eye;
    uint32_t _layerMask = 0xffffffffu;
    float _targetAwarenessThreshold = 0.8f;
    float _targetAwarenessDecayTime = 1.0f;
    float _farFieldOfViewAngle = 90.0f;
    float _farVisionRange = 12.0f;
    float _farTimeToAwareness = 2.0f;
    float _closeFieldOfViewAngle = 160.0f;
    float _closeVisionRange = 3.0f;
    float _closeTimeToAwareness = 0.5f;
    bool _debug = false;

    bool targetIsInSight = false;
    bool awareOfTarget = false;
    bool witnessedHiding = false;
    glm::vec3 targetLastPositon{0.0f};

    void SetTarget(Actor* target);
    void DrawVision() const;
    void TargetInSightCheck(float fieldOfViewAngle, float visionRange, float timeToAwareness);
    void TargetAwarenessCheck();
    void TargetAwarenessDecay();

    float targetAwareness() const { return _targetAwareness; }
    void setTargetAwareness(float a) { _targetAwareness = a; }
    Actor* target() const { return _target.get(); }

    void InitializeBehaviour(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

  private:
    // A duration not above 0 counts as 0: the change is made at once.
    static float Step(float duration);
    glm::vec3 EyePosition() const;
    glm::vec3 EyeForward() const;
    void DrawDebug() const;

    engine::Ref<Actor> _target;
    engine::Ref<engine::CharacterController> _targetCollider;
    engine::Ref<Actor_Hide> _targetHide;
    float _targetAwareness = 0.0f;
};
